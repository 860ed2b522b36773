// CFTPBrowserDlg: the FTP browser window that fills the FTP Browser page. It browses an FTP site or a
// local disk: an address box between two tool bars, an optional login row (user, password, file filter),
// the folder tree and the file list side by side under a splitter bar, and an optional FTP log.
//
// Folders and files are item-model nodes: they arrive as posted messages carrying one reference each,
// which the tree item or list row keeps; the protocol log arrives through the IFTPLogSink face (FTP
// engine thread), which only copies the text and posts it. Everything else runs on the user-interface
// thread.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <map>

#include "classlib/Dialog.h"
#include "classlib/ImageList.h"
#include "classlib/TreeCtrl.h"
#include "core/OwningArrays.h"
#include "ftpbrowser/IBrowserNode.h"
#include "ftpbrowser/IFTPEngine.h"
#include "ui/LogListCtrl.h"
#include "uikit/ImageToolBar.h"
#include "uikit/SplitterBar.h"

class CFTPBrowserDlg : public CDialog
{
public:
    // Private messages (besides MsgNewFolderNode 0x80CC and MsgNewFileNode 0x80CD of the nodes).
    enum {
        MsgLogLine = 0x8026,        // wParam heap CString* (deleted here), lParam the log entry type
        MsgStartBrowsing = 0x803A,
        MsgApplyFilter = 0x80D1,
        MsgLookUpLogin = 0x80D2,    // wParam nonzero: fall back to the anonymous login
        MsgSelectFolder = 0x80E2,   // wParam IBrowserFolder* (no reference passes)
    };
    enum { TimerBlink = 1, BlinkPeriodMs = 500, SplitterStart = 300 };

    CFTPBrowserDlg();
    ~CFTPBrowserDlg() override;

    BOOL Create(CWnd* pParent);
    IFTPLogSink* GetLogSink() { return &m_logSink; }

    // Offered every command of the page first.
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // What the window shows, for its owner and its tests.
    HWND GetTreeWnd() const { return m_tree.m_hWnd; }
    HWND GetListWnd() const { return m_hList; }
    CLogListCtrl& GetLog() { return m_log; }
    IBrowserFolder* GetCurrentFolder() const { return m_pCurrent; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommandId(UINT nID) override;
    BOOL OnUpdateCommand(CCmdUI* pCmdUI) override;

private:
    struct CLogSink : public IFTPLogSink
    {
        CFTPBrowserDlg* m_pOwner = nullptr;
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
        STDMETHODIMP_(ULONG) AddRef() override { return 1; }
        STDMETHODIMP_(ULONG) Release() override { return 1; }
        void STDMETHODCALLTYPE WriteLog(const char* pszText, int nType) override;
    };

    // Layout and the optional parts (FTPBrowserDlg.cpp).
    void Layout();
    void ShowLoginRow(BOOL bShow);
    void ReadTexts();
    HWND AddressEdit() const;
    HWND FilterEdit() const;

    // Tree and list (FTPBrowserDlgTree.cpp).
    void OnNewFolder(IBrowserFolder* pFolder, HTREEITEM hParent);
    void OnNewFile(IBrowserFile* pFile);
    void ShowFolderFiles(IBrowserFolder* pFolder);
    void ClearList();
    void ClearTree();
    void DeleteChildItems(HTREEITEM hItem);
    void ReleaseItemTree(HTREEITEM hItem);
    void OnTreeSelChanged(HTREEITEM hItem);
    void OnTreeItemExpanding(HTREEITEM hItem, UINT nAction);
    void Refresh();
    void UpdateFolderImages(HTREEITEM hItem, IBrowserFolder* pFolder);
    void OnBlinkTimer();
    void SelectFolder(IBrowserFolder* pFolder);
    HTREEITEM FindFolderItem(HTREEITEM hStart, IBrowserFolder* pFolder) const;
    void InsertPlaceholder(HTREEITEM hItem);
    IBrowserFolder* TreeFolder(HTREEITEM hItem) const;
    IBrowserNode* RowNode(int nRow) const;
    int FocusedRow() const;
    int RowCount() const;
    void SelectAllRows();

    // Commands (FTPBrowserDlgCommands.cpp).
    void StartBrowsing();
    void LookUpLogin(BOOL bFallBack);
    void ApplyFilter();
    void OnEnter();
    void OnStop();
    void OnGoUp();
    void OnDownload();
    void OnDelete();
    void OnRename();
    void OnCreateFolder();
    void OnUpload();
    void OnProperties();
    void OnCopyURL();
    // The target of Delete, Rename and Copy URL: the selected tree folder while the tree has the focus,
    // else the list rows (all selected ones for bAllSelected, the focused one otherwise). References added.
    void GetTargets(CInterfaceArray<IBrowserNode>& nodes, BOOL bAllSelected);
    BOOL TargetsAllow(int nOperation, BOOL bAllSelected);
    void ShowContextMenu(int nPopup);
    void UpdateToolBars();

    CImageToolBar m_navBar;
    CImageToolBar m_browseBar;
    CTreeCtrl m_tree;
    HWND m_hList;
    CWnd m_listWnd;       // the list, attached for the splitter
    CLogListCtrl m_log;
    CSplitterBar m_splitter;
    CImageList m_treeImages;
    CLogSink m_logSink;

    CString m_csAddress;
    CString m_csFilter;
    CString m_csUser;
    CString m_csPassword;
    IBrowserFolder* m_pCurrent;                       // counted
    std::map<IBrowserFolder*, HTREEITEM> m_listing;   // no references
    bool m_bBlink;
    bool m_bClearingTree;
    bool m_bExpandingSelf;
    bool m_bLoginShownOnce;
    bool m_bLoginRowShown;
};
