// The face through which an FTP item-model node owns its FTP commands and receives a folder's listing.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <ctime>

#include "classlib/String.h"

// {212044A8-6C92-4D5D-A914-03FFB0286A02}
inline const IID IID_IFTPListSink =
    {0x212044A8, 0x6C92, 0x4D5D, {0xA9, 0x14, 0x03, 0xFF, 0xB0, 0x28, 0x6A, 0x02}};

struct IFTPListSink : public IUnknown
{
    // One listed subfolder / file (FTP engine thread). File nodes ignore both.
    virtual void STDMETHODCALLTYPE AddFolder(const char* pszName) = 0;
    virtual void STDMETHODCALLTYPE AddFile(const char* pszName, DWORD dwSizeLow, DWORD dwSizeHigh, time_t tTime) = 0;
    // Nodes are destroyed by their last Release only.
    virtual ~IFTPListSink() {}
    // The status of the node's last command (IFTPEngine::GetCommandStatus).
    virtual int STDMETHODCALLTYPE GetStatus(CString* pResult, int* pPercent) = 0;
};
