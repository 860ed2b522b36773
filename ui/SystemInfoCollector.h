// The facts of the system information report, gathered on a worker thread and handed to the report
// window row by row (SendMessage, so every row is added on the window's thread while the collector waits).
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

#include "classlib/String.h"

// Rows from the collector: WPARAM the label, LPARAM the value (both valid only during the send; an empty
// value makes a heading). MsgSystemInfoDone: gathering ended.
const UINT MsgSystemInfoRow = 0x8026;
const UINT MsgSystemInfoDone = 0x80CE;

// What the report window and its collector share. The window closes the link when it is destroyed; from
// then on the collector sends nothing more, finishes quickly and drops its reference.
class CSystemInfoLink
{
public:
    explicit CSystemInfoLink(HWND hWnd) : m_refs(1), m_closed(false), m_hWnd(hWnd) {}
    void AddRef() { ++m_refs; }
    void Release()
    {
        if (--m_refs == 0)
            delete this;
    }
    // Window thread, before the window goes.
    void Close() { m_closed = true; }
    bool IsClosed() const { return m_closed; }
    // Sends to the window unless the link is closed; FALSE when nothing was delivered.
    BOOL Send(UINT message, WPARAM wParam, LPARAM lParam);

private:
    ~CSystemInfoLink() = default;
    std::atomic<long> m_refs;
    std::atomic<bool> m_closed;
    HWND m_hWnd;
};

// Receives (label, value) for every row in order; an empty value for a heading. FALSE: stop the walk.
typedef std::function<bool(const char* label, const char* value)> SystemInfoSink;

// Gathers every row of the report in order (see the .cpp for the list).
void CollectSystemInfo(const SystemInfoSink& sink);

// Starts the collector thread: it sends the rows and then MsgSystemInfoDone through the link, which it
// holds a reference to until it ends. FALSE when no thread could be started. With phThread the caller
// gets a handle of its own to the thread (to close).
BOOL StartSystemInfoCollector(CSystemInfoLink* pLink, HANDLE* phThread = nullptr);

// Pieces of the report, for their own use and for tests.
// The processors under a key holding the numbered processor subkeys ("0", "1", ...): their
// "ProcessorNameString" or else "Identifier", leading blanks trimmed; the walk stops at the first missing
// subkey, at most 32.
void CollectProcessors(HKEY hCentralProcessor, const SystemInfoSink& sink);
// The proxy text: the server, then " (Enable)" or " (Disable)" by the enable flag; without a server only
// the word.
CString FormatProxyText(const char* pszServer, DWORD dwEnable);
// The rows of the proxy settings under the given key (autoconfig address when there is one, then the proxy).
void CollectProxyRows(HKEY hInternetSettings, const SystemInfoSink& sink);
