#include "OptionPagesTestSupport.h"

#include <shlwapi.h>

#include "core/RegistryRoot.h"
#include "core/Settings.h"
#include "ui/OptionsDlg.h"
#include "ui/OptionsPages.h"

namespace optpage_test {

namespace {

const char kTestRoot[] = "Software\\Orvane\\TarnwickOptionPagesTest";

COptionsPage* NewPage(int index)
{
    typedef COptionsPage* (*PFN_NEW)();
    static const PFN_NEW makers[14] = {
        NewGeneralOptionsPage,     NewProxyOptionsPage,  NewDialUpOptionsPage,     NewTrafficModesOptionsPage,
        NewCategoriesOptionsPage,  NewFiltersOptionsPage, NewViewOptionsPage,      NewDownPropOptionsPage,
        NewIntegrationOptionsPage, NewSitesOptionsPage,   NewSoundsOptionsPage,    NewBasketOptionsPage,
        NewAutomationOptionsPage,  NewSearchEnginesOptionsPage,
    };
    return index >= 0 && index < 14 ? makers[index]() : nullptr;
}

}  // namespace

CTestOptionsHost::CTestOptionsHost()
{
    RECT rc = {60, 60, 60 + 560, 60 + 420};
    CreateEx(0, RegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE)),
             "Option page host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rc, static_cast<HWND>(nullptr), 0);
}

CTestOptionsHost::~CTestOptionsHost()
{
    for (COptionsPage*& page : m_pages) {
        if (page) {
            page->DestroyWindow();
            delete page;
            page = nullptr;
        }
    }
    DestroyWindow();
}

COptionsPage* CTestOptionsHost::GetPage(int index)
{
    if (index < 0 || index >= 14)
        return nullptr;
    if (!m_pages[index]) {
        COptionsPage* page = NewPage(index);
        if (!page)
            return nullptr;
        if (!page->CreatePage(this)) {
            delete page;
            return nullptr;
        }
        m_pages[index] = page;
    }
    return m_pages[index];
}

BOOL CTestOptionsHost::ShowPage(int index)
{
    if (m_current == index)
        return TRUE;
    if (m_current >= 0 && !m_pages[m_current]->CanLeavePage())
        return FALSE;
    COptionsPage* page = GetPage(index);
    if (!page)
        return FALSE;
    RECT client;
    GetClientRect(&client);
    ::InflateRect(&client, -10, -10);
    page->MoveWindow(client);
    page->ShowWindow(SW_SHOW);
    if (m_current >= 0)
        m_pages[m_current]->ShowWindow(SW_HIDE);
    m_current = index;
    return TRUE;
}

BOOL CTestOptionsHost::ApplyAll()
{
    for (int i = 0; i < 14; ++i) {
        COptionsPage* page = m_pages[i];
        if (!page || !page->IsWindow() || !page->IsModified())
            continue;
        if (!page->Apply()) {
            ShowPage(i);
            return FALSE;
        }
        page->SetModified(FALSE);
    }
    SaveSettings();
    return TRUE;
}

CSettingsRoot::CSettingsRoot()
{
    ::SHDeleteKeyA(HKEY_CURRENT_USER, kTestRoot);
    SetRegistryRoot(kTestRoot);
    ResetSettings();
}

CSettingsRoot::~CSettingsRoot()
{
    ResetSettings();
    SetRegistryRoot(nullptr);
    ::SHDeleteKeyA(HKEY_CURRENT_USER, kTestRoot);
}

void ReloadSettings()
{
    SaveSettings();
    ResetSettings();
    LoadSettings();
}

int ClickAnswered(HWND hPage, int id, std::vector<UserStep> steps, DWORD timeoutMs)
{
    return RunAnswered([&] { ::SendMessageA(::GetDlgItem(hPage, id), BM_CLICK, 0, 0); }, std::move(steps),
                       timeoutMs);
}

std::string MessageText(HWND hBox)
{
    // The text of a message box is its static control 0xFFFF.
    return ItemText(hBox, 0xFFFF);
}

UserStep AnswerMessage(const std::string& textStart, int button, std::string* pSeen)
{
    return [textStart, button, pSeen](HWND top) {
        if (!top)
            return false;
        const std::string text = MessageText(top);
        if (text.rfind(textStart, 0) != 0)
            return false;
        if (pSeen)
            *pSeen = text;
        ::PostMessageA(top, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        return true;
    };
}

bool IsChecked(HWND hDlg, int id) { return ::IsDlgButtonChecked(hDlg, id) == BST_CHECKED; }

bool IsEnabled(HWND hDlg, int id) { return ::IsWindowEnabled(::GetDlgItem(hDlg, id)) != FALSE; }

void ClickNow(HWND hDlg, int id) { ::SendMessageA(::GetDlgItem(hDlg, id), BM_CLICK, 0, 0); }

}  // namespace optpage_test
