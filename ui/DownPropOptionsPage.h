// CDownPropOptionsPage: the Download properties page of the options dialog (when the download properties
// window opens, how it shows and when it closes).
#pragma once

#include "ui/OptionsPage.h"

class CDownPropOptionsPage : public COptionsPage
{
public:
    CDownPropOptionsPage();

    BOOL Apply() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // "Display in minimized state" only applies to a window that opens by itself.
    void UpdateDisplayMin();
};
