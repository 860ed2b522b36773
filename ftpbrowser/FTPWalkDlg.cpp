/*
 * Drives a walk over a derived dialog's rows as a small state machine on the timer. OnOK starts
 * it, OnTick moves m_nCurrent along, and m_bWaiting tells whether the current row is to be started
 * or polled. The end is noticed on the tick after the last row, which turns the main button into
 * Close.
 */
#include <winsock2.h>
#include <windows.h>

#include "ftpbrowser/FTPWalkDlg.h"

CFTPWalkDlg::CFTPWalkDlg(UINT nIDTemplate, CWnd* pBrowser)
    : CDialog(nIDTemplate, pBrowser), m_hBrowser(pBrowser ? pBrowser->m_hWnd : nullptr), m_nCurrent(0),
      m_bWaiting(false), m_bRunning(false), m_bDone(false)
{
}

void CFTPWalkDlg::OnOK()
{
    if (m_bDone) {
        EndDialog(IDOK);
        return;
    }
    if (m_bRunning || GetRowCount() == 0)
        return;
    m_bRunning = true;
    m_nCurrent = 0;
    ::EnableWindow(GetDlgItem(IDOK), FALSE);
    SetDlgItemText(IDCANCEL, "Stop");
    OnWalkStarted();
    SetTimer(TimerWalk, WalkPeriodMs);
}

void CFTPWalkDlg::OnCancel()
{
    KillTimer(TimerWalk);
    if (m_bWaiting)
        OnStopped(m_nCurrent);
    EndDialog(IDCANCEL);
}

void CFTPWalkDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TimerWalk && m_bRunning)
        OnTick();
    else
        CDialog::OnTimer(nIDEvent);
}

void CFTPWalkDlg::OnTick()
{
    if (m_nCurrent >= GetRowCount()) {
        KillTimer(TimerWalk);
        m_bRunning = false;
        m_bDone = true;
        ::EnableWindow(GetDlgItem(IDCANCEL), FALSE);
        SetDlgItemText(IDOK, "Close");
        ::EnableWindow(GetDlgItem(IDOK), TRUE);
        OnWalkDone();
        return;
    }
    if (!m_bWaiting) {
        if (StartRow(m_nCurrent))
            m_bWaiting = true;
        else
            ++m_nCurrent;
        return;
    }
    if (!PollRow(m_nCurrent))
        return;
    m_bWaiting = false;
    // The next row is handled at once.
    if (++m_nCurrent < GetRowCount()) {
        if (StartRow(m_nCurrent))
            m_bWaiting = true;
        else
            ++m_nCurrent;
    }
}
