// CFTPUploadDlg: uploads local files into a folder of the FTP browser, one after the other (modal). Add...
// chooses files (each path once, whatever its letter case), Remove drops the selected rows, Upload walks
// the list on a 200 ms timer, polling the folder's upload and showing its percentage.
#pragma once

#include "classlib/Collections.h"
#include "core/OwningArrays.h"
#include "ftpbrowser/FTPWalkDlg.h"
#include "ftpbrowser/IBrowserNode.h"
#include "uikit/HybridCtrl.h"

struct ITextElement;

class CFTPUploadDlg : public CFTPWalkDlg
{
public:
    enum {
        IDD = 276, IDC_FOLDER = 1111, IDC_AREA = 1137, IDC_LIST = 1107, IDC_ADD = 1008, IDC_REMOVE = 1009,
        IDC_PATH_CELL = 50214
    };

    CFTPUploadDlg(IBrowserFolder* pFolder, CWnd* pBrowser);
    ~CFTPUploadDlg() override;

    // Adds a row per path not listed yet; TRUE when one was added.
    BOOL AddPath(const char* pszPath);
    int GetRowCount() const override { return m_paths.GetSize(); }
    CString GetRowStatus(int i) const;
    // Selects the path cell of row i (as a click would), for Remove.
    void SelectRow(int i, bool bSelect);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommandId(UINT nID) override;
    void OnWalkStarted() override;
    bool StartRow(int i) override;
    bool PollRow(int i) override;
    void OnWalkDone() override;
    // A transfer under way is cancelled with the dialog.
    void OnStopped(int) override;

private:
    void OnAdd();
    void OnRemove();
    void UpdateUploadButton();

    IBrowserFolder* m_pFolder;   // counted
    CHybridCtrl m_ctrl;
    CInterfaceArray<IHybridItem> m_rows;
    CInterfaceArray<IHybridItem> m_cells;
    CInterfaceArray<ITextElement> m_texts;
    CStringArray m_paths;
};
