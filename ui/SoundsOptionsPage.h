// CSoundsOptionsPage: the Sounds page of the options dialog: per event sound an enable box, the wave file
// and a button that plays it (through the settings' sound player).
#pragma once

#include <memory>

#include "uikit/ButtonEdit.h"
#include "uikit/ImageButton.h"
#include "ui/OptionsPage.h"

class CSoundsOptionsPage : public COptionsPage
{
public:
    static const int kSoundCount = 4;

    CSoundsOptionsPage();
    ~CSoundsOptionsPage() override;

    BOOL Apply() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The file field and the play button of a row are usable while its box is checked.
    void UpdateRow(int nRow);

    std::unique_ptr<CBrowseEdit> m_files[kSoundCount];
    std::unique_ptr<CImageButton> m_play[kSoundCount];
};
