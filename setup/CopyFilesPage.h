// CCopyFilesPage: the wizard page that copies the program's folder into the installation folder on a worker
// thread and shows its progress. Abort (the Next button, or Esc) pauses the worker while it asks.
#pragma once

#include "setup/SetupPage.h"

struct CCopyContext;

class CCopyFilesPage : public CSetupPage
{
public:
    explicit CCopyFilesPage(CSetupWizard* pWizard);
    ~CCopyFilesPage() override;

    CString GetTitle() override { return "Copying the files"; }
    const char* GetNextText() override { return "Abort"; }
    bool OnNext() override;
    bool OnShow() override;
    void OnEscape() override { OnNext(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void StartCopy();
    void OnCopyDone(bool bSuccess);
    // Waits for the worker to end while serving the messages it sends.
    void WaitForWorker();

    CCopyContext* m_pContext;
    HANDLE m_hThread;
};
