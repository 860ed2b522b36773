// CViewOptionsPage: the View page of the options dialog (tray behaviour, the double-click action of the
// downloads list and the four progress-bar colours).
#pragma once

#include "uikit/ColorButton.h"
#include "ui/OptionsPage.h"

class CViewOptionsPage : public COptionsPage
{
public:
    CViewOptionsPage();

    BOOL Apply() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // A colour button that tells its parent (MsgColorPicked, WPARAM the colour) when its popup changed
    // the colour.
    class CViewColorButton : public CColorButton
    {
    public:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        COLORREF m_colorAtPress = 0;
    };

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CViewColorButton m_total;
    CViewColorButton m_bkgnd;
    CViewColorButton m_sections;
    CViewColorButton m_active;
};
