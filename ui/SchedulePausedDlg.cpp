/*
 * Fills a list control with one check box row per eligible download and turns the checked rows
 * into IDs. OnInitDialog walks the downloader's list once and adds to m_shown and m_checks
 * together, so an index means the same row in both. CheckAll and OnOK work from those arrays
 * without asking the downloader again, so a download paused while the dialog is open does not
 * appear.
 */
#include <winsock2.h>
#include <windows.h>

#include "ui/SchedulePausedDlg.h"

#include "classlib/MessageBox.h"
#include "engine/DownloadStatus.h"
#include "engine/IDownloader.h"
#include "resources/resource.h"
#include "uikit/HybridElements.h"

bool IsSchedulablePausedDownload(DWORD status, DWORD superStatus)
{
    return status == StatusPaused && superStatus == StatusNone;
}

CSchedulePausedDlg::CSchedulePausedDlg(CWnd* pParent) : CDialog(IDD_SCHEDULE_PAUSED, pParent) {}

CSchedulePausedDlg::~CSchedulePausedDlg()
{
    m_checks.RemoveAll();
}

BOOL CSchedulePausedDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    RECT rc = {};
    // The frame control marks where the list goes: its screen rectangle is mapped to the dialog's
    // client coordinates, both corners in one call.
    HWND hFrame = GetDlgItem(IDC_SCHEDPAUSED_FRAME);
    ::GetWindowRect(hFrame, &rc);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    m_list.Create(this, IDC_SCHEDPAUSED_LIST, WS_EX_CLIENTEDGE);
    // Inserting the list after the frame puts it at the frame's place in the z-order, which the
    // dialog's tab order follows.
    m_list.SetWindowPos(hFrame, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_NOACTIVATE);
    m_list.SetSingleSelection(true);

    IDownloader* pDownloader = nullptr;
    if (QueryDownloader(&pDownloader, FALSE) && pDownloader) {
        int count = pDownloader->GetCount();
        for (int i = 0; i < count; i++) {
            IDownloadItem* pItem = nullptr;
            if (!pDownloader->GetAt(i, &pItem) || !pItem)
                continue;
            if (IsSchedulablePausedDownload(pItem->GetStatus(), pItem->GetSuperStatus())) {
                ICheckElement* pCheck = nullptr;
                CString url = pItem->GetOriginalURL();
                PrintMarkup(&m_list, "C(%c%e){x(%t%r)}", i % 2 ? 0xFFFFFF : 0xF0F0F0, 0x02020202, url.GetString(),
                            &pCheck);
                m_shown.Add(static_cast<DWORD>(pItem->GetID()));
                // Added even when null, to keep the index in step with m_shown; the loops over
                // m_checks test for null.
                m_checks.Add(pCheck);
            }
            pItem->Release();
        }
        pDownloader->Release();
    }
    if (m_shown.IsEmpty())
        PrintMarkup(&m_list, "T(%t%S)", "There are no paused downloads in the download list", StyleMultiLine);
    m_list.RecalcLayout();
    return TRUE;
}

void CSchedulePausedDlg::CheckAll(bool check)
{
    for (int i = 0; i < m_checks.GetSize(); i++)
        if (ICheckElement* pCheck = m_checks.GetAt(i))
            pCheck->SetCheck(check);
    m_list.InvalidateAll(FALSE);
}

BOOL CSchedulePausedDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_SCHEDPAUSED_SELECT_ALL:
        CheckAll(true);
        return TRUE;
    case IDC_SCHEDPAUSED_DESELECT_ALL:
        CheckAll(false);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CSchedulePausedDlg::OnOK()
{
    // The arrays are paired by index: with IDs 7, 9 and 12 shown and the second box checked,
    // m_chosen becomes 9 alone.
    m_chosen.RemoveAll();
    for (int i = 0; i < m_checks.GetSize() && i < m_shown.GetSize(); i++)
        if (m_checks.GetAt(i) && m_checks.GetAt(i)->GetCheck())
            m_chosen.Add(m_shown[i]);
    if (m_chosen.IsEmpty()) {
        AfxMessageBox("You didn't select any download to schedule.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDialog::OnOK();
}
