// INewDownloadCallback: a caller of the New Download dialog that wants the download the dialog creates.
#pragma once

#include <windows.h>
#include <unknwn.h>

struct IDownloadItem;

// {11BB46E5-BD4E-4BE4-B45F-39584B65A42C}
inline const IID IID_INewDownloadCallback =
    {0x11BB46E5, 0xBD4E, 0x4BE4, {0xB4, 0x5F, 0x39, 0x58, 0x4B, 0x65, 0xA4, 0x2C}};

struct INewDownloadCallback : public IUnknown
{
    // Called once, after the downloader took (or refused) the record: the new download, or null when it
    // was refused. The dialog does not keep the download.
    virtual void OnDownloadCreated(IDownloadItem* item) = 0;
};
