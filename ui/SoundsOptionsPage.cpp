/*
 * Shows four sounds as rows of a check box, a file field and a play button, tied together by one
 * row index. OnInitDialog binds the controls and loads the settings, UpdateRow makes a row follow
 * its box, OnCommand maps a control id back to its row, and Apply writes the rows to the settings.
 */
#include "ui/SoundsOptionsPage.h"

#include "core/Settings.h"
#include "resources/resource.h"
#include "ui/OptionsPages.h"
#include "uikit/ToolkitMessages.h"

namespace {
// The three id tables run in parallel: position i is the sound number given to GetSound and
// SetSound, so a change of order must be made in all of them.
const int kCheckIds[CSoundsOptionsPage::kSoundCount] = {IDC_SOUNDSPAGE_CHECK0, IDC_SOUNDSPAGE_CHECK1,
                                                        IDC_SOUNDSPAGE_CHECK2, IDC_SOUNDSPAGE_CHECK3};
const int kFileIds[CSoundsOptionsPage::kSoundCount] = {IDC_SOUNDSPAGE_FILE0, IDC_SOUNDSPAGE_FILE1,
                                                       IDC_SOUNDSPAGE_FILE2, IDC_SOUNDSPAGE_FILE3};
const int kPlayIds[CSoundsOptionsPage::kSoundCount] = {IDC_SOUNDSPAGE_PLAY0, IDC_SOUNDSPAGE_PLAY1,
                                                       IDC_SOUNDSPAGE_PLAY2, IDC_SOUNDSPAGE_PLAY3};

// The position of the id in one of the tables, or -1 when it is not there: IDC_SOUNDSPAGE_FILE2 in
// kFileIds gives 2.
int RowOf(const int* ids, UINT id)
{
    for (int i = 0; i < CSoundsOptionsPage::kSoundCount; ++i)
        if (ids[i] == static_cast<int>(id))
            return i;
    return -1;
}
}  // namespace

COptionsPage* NewSoundsOptionsPage() { return new CSoundsOptionsPage(); }

CSoundsOptionsPage::CSoundsOptionsPage() : COptionsPage(IDD_SOUNDSPAGE)
{
    for (int i = 0; i < kSoundCount; ++i) {
        m_files[i].reset(new CBrowseEdit(CBrowseEdit::KIND_FILE, "Browse the sound file"));
        m_files[i]->m_nFilterId = IDS_FILTER_WAVE_FILES;
        m_play[i].reset(new CImageButton(IDB_SOUND_PLAY, RGB(255, 255, 255), "Play"));
    }
}

CSoundsOptionsPage::~CSoundsOptionsPage() = default;

BOOL CSoundsOptionsPage::OnInitDialog()
{
    // The file fields make their browse buttons once they are bound; bound first, they have them before
    // the page's start-up ends, when the rows are enabled again.
    for (int i = 0; i < kSoundCount; ++i) {
        m_files[i]->SubclassDlgItem(kFileIds[i], this);
        m_play[i]->SubclassDlgItem(kPlayIds[i], this);
    }
    BOOL result = COptionsPage::OnInitDialog();
    for (int i = 0; i < kSoundCount; ++i) {
        CString file;
        const BOOL enabled = GetSound(i, &file);
        ::CheckDlgButton(m_hWnd, kCheckIds[i], enabled ? BST_CHECKED : BST_UNCHECKED);
        m_files[i]->SetWindowText(file);
        UpdateRow(i);
    }
    return result;
}

LRESULT CSoundsOptionsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base handles the message first, so that UpdateRow has the last word on which controls
    // are enabled.
    LRESULT result = COptionsPage::WindowProc(message, wParam, lParam);
    if (message == MsgDeferredInit)
        for (int i = 0; i < kSoundCount; ++i)
            UpdateRow(i);
    return result;
}

void CSoundsOptionsPage::UpdateRow(int nRow)
{
    // Reads the box itself and not the stored setting, so the row is right after a click that has
    // not been applied yet.
    const BOOL enabled = ::IsDlgButtonChecked(m_hWnd, kCheckIds[nRow]) == BST_CHECKED;
    m_files[nRow]->EnableWindow(enabled);
    // The browse button is enabled separately from its field, so both calls are needed.
    m_files[nRow]->GetButton().EnableWindow(enabled);
    m_play[nRow]->EnableWindow(enabled);
}

BOOL CSoundsOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    int row = -1;
    if (code == BN_CLICKED && (row = RowOf(kCheckIds, id)) >= 0) {
        UpdateRow(row);
        OnValueChanged();
        return TRUE;
    }
    if (code == EN_CHANGE && RowOf(kFileIds, id) >= 0) {
        OnValueChanged();
        return TRUE;
    }
    if (code == BN_CLICKED && (row = RowOf(kPlayIds, id)) >= 0) {
        // Plays the file named in the field now, applied or not. Playing changes no setting, so
        // OnValueChanged is not called.
        PlayWaveFile(m_files[row]->GetWindowText());
        return TRUE;
    }
    return COptionsPage::OnCommand(wParam, lParam);
}

BOOL CSoundsOptionsPage::Apply()
{
    // A row with its box cleared still stores its file name, so the name is there when the sound
    // is enabled again.
    for (int i = 0; i < kSoundCount; ++i)
        SetSound(i, ::IsDlgButtonChecked(m_hWnd, kCheckIds[i]) == BST_CHECKED, m_files[i]->GetWindowText());
    return TRUE;
}
