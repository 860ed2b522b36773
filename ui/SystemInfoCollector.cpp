/*
 * Walks the machine's facts in a fixed order, from the program itself through processors, system,
 * memory and network to the drives, and pushes each as a label and value into a sink whose false
 * return ends the walk. On the worker thread the sink is a lambda that forwards both strings
 * through the shared link as a sent message, so the strings need to live only until that call
 * returns. The starter takes a link reference for the thread before the thread exists, and the
 * thread gives it back after the done message. A version or memory size that cannot be read still
 * gets its row, with the not-available text.
 */
#include "ui/SystemInfoCollector.h"

#include "classlib/Thread.h"
#include "core/FileVersionInfo.h"
#include "core/FormatUtils.h"
#include "core/RegistryKey.h"
#include "resources/resource.h"
#include "ui/OperatingSystemName.h"

namespace {

const int kMaxProcessors = 32;

CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

// The product version of a system library, when it can be loaded.
CString LibraryVersion(const char* pszName)
{
    HMODULE hModule = ::LoadLibraryA(pszName);
    if (!hModule)
        return LoadText(IDS_NOT_AVAILABLE);
    char path[MAX_PATH] = "";
    // The path is asked for while the module is still loaded, since the handle means nothing after
    // FreeLibrary.
    DWORD n = ::GetModuleFileNameA(hModule, path, sizeof path);
    ::FreeLibrary(hModule);
    // GetModuleFileNameA returns the buffer size when it had to cut the path, so n = 260 here
    // means a truncated name that would point at no file or the wrong one.
    if (n == 0 || n >= sizeof path)
        return LoadText(IDS_NOT_AVAILABLE);
    CFileVersionInfo info(path);
    CString version = info.GetProductVersion();
    return version.IsEmpty() ? LoadText(IDS_NOT_AVAILABLE) : version;
}

CString RegistryText(HKEY hRoot, const char* pszPath, const char* pszName)
{
    CRegistryKey key;
    CString value;
    if (key.Open(hRoot, pszPath) && key.ReadString(pszName, &value))
        return value;
    return LoadText(IDS_NOT_AVAILABLE);
}

bool Row(const SystemInfoSink& sink, UINT nLabel, const CString& value)
{
    return sink(LoadText(nLabel), value);
}

bool CollectDrives(const SystemInfoSink& sink)
{
    if (!sink("Drives", ""))
        return false;
    const DWORD drives = ::GetLogicalDrives();
    const CString na = LoadText(IDS_NOT_AVAILABLE);
    for (int i = 0; i < 26; i++) {
        // Bit 0 stands for drive A: a mask of 0x0C has bits 2 and 3 set and gives "C:\" and "D:\".
        if (!(drives & (1u << i)))
            continue;
        CString root;
        root.Format("%c:\\", 'A' + i);
        char volume[MAX_PATH + 1] = "", fileSystem[MAX_PATH + 1] = "";
        DWORD serial = 0, maxName = 0, flags = 0;
        // A drive letter whose volume cannot be read, such as one without a medium, gets no row,
        // and the loop goes on with the next letter.
        if (!::GetVolumeInformationA(root, volume, sizeof volume, &serial, &maxName, &flags, fileSystem,
                                     sizeof fileSystem))
            continue;
        DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
        CString freeText = na, totalText = na;
        if (::GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters)) {
            // Widened before multiplying, so the byte counts below are worked out in 64 bits: 8
            // sectors of 512 bytes make 4096, and 2,000,000 such clusters are 8,192,000,000 bytes,
            // too many for a DWORD.
            const LONGLONG cluster = static_cast<LONGLONG>(sectorsPerCluster) * bytesPerSector;
            freeText = FormatFileSize(cluster * freeClusters, 0);
            totalText = FormatFileSize(cluster * totalClusters, 0);
        }
        CString value;
        value.Format("%s (%s) - %s free of %s", volume, fileSystem, freeText.GetString(), totalText.GetString());
        if (!sink(root, value))
            return false;
    }
    return true;
}

UINT CollectorThread(LPVOID pParam)
{
    CSystemInfoLink* pLink = static_cast<CSystemInfoLink*>(pParam);
    // A drive without a medium must not ask the user.
    ::SetThreadErrorMode(SEM_FAILCRITICALERRORS, nullptr);
    // Send returns FALSE once the link is closed or the window is gone. The lambda hands that on
    // as the sink's stop signal, so the walk ends at that row instead of gathering the rest.
    CollectSystemInfo([pLink](const char* label, const char* value) {
        return pLink->Send(MsgSystemInfoRow, reinterpret_cast<WPARAM>(label), reinterpret_cast<LPARAM>(value)) != FALSE;
    });
    // This is reached after a stopped walk too; Send itself drops the message when the link is
    // closed.
    pLink->Send(MsgSystemInfoDone, 0, 0);
    // Gives back the reference StartSystemInfoCollector took for this thread. It may be the last
    // one, so pLink must not be used after it.
    pLink->Release();
    return 0;
}

}  // namespace

BOOL CSystemInfoLink::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_closed || !::IsWindow(m_hWnd))
        return FALSE;
    ::SendMessageA(m_hWnd, message, wParam, lParam);
    // The window may close the link while it handles the message, so the flag is read again; FALSE
    // can therefore also follow a message that did arrive.
    return !m_closed;
}

void CollectProcessors(HKEY hCentralProcessor, const SystemInfoSink& sink)
{
    for (int n = 0; n < kMaxProcessors; n++) {
        CString name;
        name.Format("%d", n);
        CRegistryKey key;
        if (!key.Open(hCentralProcessor, name))
            return;
        CString text;
        if (!key.ReadString("ProcessorNameString", &text) && !key.ReadString("Identifier", &text))
            text = LoadText(IDS_NOT_AVAILABLE);
        text.TrimLeft();
        CString label;
        label.Format("Processor %d", n);
        if (!sink(label, text))
            return;
    }
}

CString FormatProxyText(const char* pszServer, DWORD dwEnable)
{
    CString word = LoadText(dwEnable ? IDS_ENABLE : IDS_DISABLE);
    // Null and empty both count as no server, so the call with nullptr and 0 in CollectSystemInfo
    // yields just the disable word.
    if (!pszServer || !*pszServer)
        return word;
    return CString(pszServer) + " (" + word + ")";
}

void CollectProxyRows(HKEY hInternetSettings, const SystemInfoSink& sink)
{
    CRegistryKey key;
    // The handle is borrowed: the caller's own CRegistryKey still holds it. Each way out below
    // detaches it again so that two objects do not both own one handle.
    key.Attach(hInternetSettings);
    CString autoConfig;
    // An absent autoconfig address adds no row and the walk continues; only a row the sink refuses
    // ends it here.
    if (key.ReadString("AutoConfigURL", &autoConfig) && !Row(sink, IDS_SYSINFO_IE_AUTOCONFIG, autoConfig)) {
        key.Detach();
        return;
    }
    CString server;
    DWORD enable = 0;
    key.ReadString("ProxyServer", &server);
    key.ReadDWord("ProxyEnable", &enable);
    key.Detach();
    Row(sink, IDS_SYSINFO_IE_PROXY, FormatProxyText(server, enable));
}

void CollectSystemInfo(const SystemInfoSink& sink)
{
    const CString na = LoadText(IDS_NOT_AVAILABLE);
    if (!Row(sink, IDS_SYSINFO_GENERAL, ""))
        return;
    CFileVersionInfo own;
    CString application = own.HasData() ? own.GetProductName() + " " + own.GetProductVersion() : na;
    if (!Row(sink, IDS_SYSINFO_APPLICATION, application))
        return;
    {
        CRegistryKey processors;
        // When this key cannot be opened the report simply has no processor rows.
        if (processors.Open(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor"))
            CollectProcessors(processors, sink);
    }
    if (!Row(sink, IDS_SYSINFO_OS, GetOperatingSystemName()))
        return;
    // The extended call, so that memory above 4 GB is counted right.
    MEMORYSTATUSEX memory = {};
    // GlobalMemoryStatusEx fails unless the structure's size is filled in first.
    memory.dwLength = sizeof memory;
    const bool haveMemory = ::GlobalMemoryStatusEx(&memory) != FALSE;
    if (!Row(sink, IDS_SYSINFO_TOTAL_MEMORY, haveMemory ? FormatFileSize(static_cast<LONGLONG>(memory.ullTotalPhys)) : na) ||
        !Row(sink, IDS_SYSINFO_FREE_MEMORY, haveMemory ? FormatFileSize(static_cast<LONGLONG>(memory.ullAvailPhys)) : na))
        return;
    // The || chain runs left to right and stops at the first refused row, so after the window has
    // closed no further library is loaded just to read its version.
    if (!Row(sink, IDS_SYSINFO_NETWORK, "") || !Row(sink, IDS_SYSINFO_WINSOCK, LibraryVersion("wsock32.dll")) ||
        !Row(sink, IDS_SYSINFO_WININET, LibraryVersion("wininet.dll")) ||
        !Row(sink, IDS_SYSINFO_IE_VERSION, RegistryText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Internet Explorer", "Version")))
        return;
    {
        CRegistryKey settings;
        if (settings.Open(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings"))
            CollectProxyRows(settings, sink);
        else
            Row(sink, IDS_SYSINFO_IE_PROXY, FormatProxyText(nullptr, 0));
    }
    CollectDrives(sink);
}

BOOL StartSystemInfoCollector(CSystemInfoLink* pLink, HANDLE* phThread)
{
    // Taken before the thread can run, because the thread releases the link when it ends; if no
    // thread starts, the reference is returned below.
    pLink->AddRef();
    // Created suspended so that m_hThread can be duplicated before the thread has any chance to
    // finish.
    CWinThread* pThread = AfxBeginThread(CollectorThread, pLink, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!pThread) {
        pLink->Release();
        return FALSE;
    }
    // The copy allows only waiting. If duplication fails the caller gets a null handle, yet the
    // thread still runs and the result is TRUE.
    if (phThread && !::DuplicateHandle(::GetCurrentProcess(), pThread->m_hThread, ::GetCurrentProcess(), phThread,
                                       SYNCHRONIZE, FALSE, 0))
        *phThread = nullptr;
    pThread->ResumeThread();
    return TRUE;
}
