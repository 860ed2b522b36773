// The downloader's interface with every method doing nothing (no downloads, a list always there): stand-ins
// registered under SID_Downloader derive from it and override only what they record or answer. IUnknown is
// left to the stand-in.
#pragma once

#include <windows.h>

#include "engine/IDownloader.h"

class CIdleDownloader : public IDownloader
{
public:
    int GetCount() override { return 0; }
    int GetFinishedCount() override { return 0; }
    int GetActiveCount() override { return 0; }
    int GetPausedCount() override { return 0; }
    int GetFailedCount() override { return 0; }
    int GetConnectionCount() override { return 0; }
    void Schedule() override {}
    void Notify(int, DWORD_PTR, DWORD_PTR) override {}
    void LoadList(LPCSTR) override {}
    void SaveList(LPCSTR) override {}
    BOOL Advise(IDownloadEvents*) override { return FALSE; }
    BOOL Unadvise(IDownloadEvents*) override { return FALSE; }
    BOOL NeedsConnection() override { return FALSE; }
    void ExportURLs(LPCSTR) override {}
    void ImportURLs(LPCSTR) override {}
    void AddConnection() override {}
    void RemoveConnection() override {}
    BOOL GetAt(int, IDownloadItem**) override { return FALSE; }
    void AddDownload(CDownloadParams*, int*, IDownloadItem**) override {}
    BOOL AddURL(LPCSTR, BOOL) override { return FALSE; }
    BOOL FindByID(int, IDownloadItem**) override { return FALSE; }
    void RefreshView() override {}
    int GetFreeID() override { return 0; }
    CString GetListPath() override { return CString(); }
    BOOL HasList() override { return TRUE; }
};
