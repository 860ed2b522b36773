/*
 * Works the check boxes that a HybridCtrl keeps as items instead of child windows, and builds the
 * waiting steps with which tests answer dialogs. Counting, reading and clicking go through one
 * lookup by control id and position, which hands out a reference that each caller releases. A step
 * returns false while its window is not in front and true once it has acted.
 */
#include "DownloadDialogsTestSupport.h"

#include <gtest/gtest.h>

#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/UnknownArray.h"

namespace dldlg_test {

namespace {

// The cast holds only for a control that MFC has attached to a CHybridCtrl on the calling thread,
// because FromHandle looks in that thread's handle map.
CHybridCtrl* CtrlOf(HWND hDlg, int ctrlId)
{
    HWND hCtrl = ::GetDlgItem(hDlg, ctrlId);
    return hCtrl ? static_cast<CHybridCtrl*>(CWnd::FromHandle(hCtrl)) : nullptr;
}

// The index-th check box item (AddRef'd) or null.
IHybridItem* CheckItem(HWND hDlg, int ctrlId, int index)
{
    CHybridCtrl* pCtrl = CtrlOf(hDlg, ctrlId);
    if (!pCtrl)
        return nullptr;
    CUnknownArray items;
    pCtrl->GetFocusableItems(items);
    int n = 0;
    for (int i = 0; i < items.GetSize(); ++i) {
        IHybridItem* pItem = items.Get<IHybridItem>(i);
        if (pItem->GetType() != 'x')
            continue;
        // Only check boxes advance the count, so index 1 is the second box whatever items lie
        // between.
        if (n++ == index) {
            pItem->AddRef();
            return pItem;
        }
    }
    return nullptr;
}

}  // namespace

int CheckBoxCount(HWND hDlg, int ctrlId)
{
    int n = 0;
    // The first null ends the count, so a missing control gives 0.
    while (IHybridItem* pItem = CheckItem(hDlg, ctrlId, n)) {
        pItem->Release();
        ++n;
    }
    return n;
}

bool IsCheckBoxChecked(HWND hDlg, int ctrlId, int index)
{
    IHybridItem* pItem = CheckItem(hDlg, ctrlId, index);
    if (!pItem)
        return false;
    bool checked = false;
    IHybridElement* pElement = nullptr;
    if (pItem->GetElement(&pElement)) {
        ICheckElement* pCheck = nullptr;
        if (SUCCEEDED(pElement->QueryInterface(IID_ICheckElement, reinterpret_cast<void**>(&pCheck))) && pCheck) {
            checked = pCheck->GetCheck();
            pCheck->Release();
        }
        pElement->Release();
    }
    pItem->Release();
    return checked;
}

void ClickCheckBox(HWND hDlg, int ctrlId, int index)
{
    IHybridItem* pItem = CheckItem(hDlg, ctrlId, index);
    if (!pItem)
        return;
    RECT rc;
    pItem->GetRect(&rc);
    pItem->Release();
    HWND hCtrl = ::GetDlgItem(hDlg, ctrlId);
    // Aims 6 pixels inside the left edge at mid-height: top 20 and bottom 36 give y 28.
    LPARAM at = MAKELPARAM(rc.left + 6, (rc.top + rc.bottom) / 2);
    ::SendMessageA(hCtrl, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(hCtrl, WM_LBUTTONUP, 0, at);
}

UserStep OnDialog(const char* caption, const std::function<void(HWND)>& action)
{
    std::string wanted = caption;
    return [wanted, action](HWND dlg) {
        if (!dlg || !prompt_test::FindDialog(wanted.c_str()))
            return false;
        action(dlg);
        return true;
    };
}

UserStep AnswerMessage(const char* dialogCaption, std::string* text)
{
    std::string caption = dialogCaption;
    return [caption, text](HWND box) {
        // A caption that begins with the dialog's own is the dialog itself, still waiting for its
        // box.
        if (!box || prompt_test::Caption(box).rfind(caption, 0) == 0)
            return false;
        *text = ::GetDlgItem(box, 0xFFFF) ? prompt_test::ItemText(box, 0xFFFF) : prompt_test::Caption(box);
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        return true;
    };
}

std::string CurrentTestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? info->name() : "outside";
}

void PressKey(HWND hWnd, WPARAM key)
{
    ::PostMessageA(hWnd, WM_KEYDOWN, key, 0);
    ::PostMessageA(hWnd, WM_KEYUP, key, 0xC0000000);
}

}  // namespace dldlg_test
