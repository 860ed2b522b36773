/*
 * Keeps search engine definitions in memory and moves them to and from the registry. The list
 * functions share one vector of counted objects, the built-in functions one table of titles and
 * hosts, and the single mutex of ListLock guards both. That mutex is not recursive, so no function
 * here calls another locking one while holding it. Registry work and the releases of removed
 * engines run outside the lock, on pointers taken while it was held.
 */
#include "search/SearchEngineInfo.h"

#include <mutex>
#include <new>
#include <vector>

#include "core/Guid.h"
#include "core/RegTable.h"
#include "core/RegistryKey.h"
#include "core/RegistryRoot.h"

// The header's extern declaration gives this const array external linkage. Its size is known only
// in this file, and FormatURL needs it for sizeof.
const char kSearchTextPlaceholder[] = "_TEXT_TO_SEARCH_";

namespace {

const char kSitesKey[] = "Sites";

struct CBuiltInEngine
{
    const char* pszTitle;
    const char* pszHost;
    const char* pszPathQuery;
};

const CBuiltInEngine kBuiltIn[kBuiltInSearchEngineCount] = {
    {"www.findweb.example", "www.findweb.example",
     "/default.asp?lpv=1&loc=searchhp&tab=web&query=_TEXT_TO_SEARCH_"},
    {"music.tunefinder.example", "music.tunefinder.example",
     "/search.phtml?session=1&query=_TEXT_TO_SEARCH_&perpage=50&smartsearch=yes&ftypes=.mp3&ftypes=.vqf"
     "&ftypes=.aac&ftypes=.ra&minrel=0"},
    {"search.netquery.example", "search.netquery.example",
     "/results.asp?RS=CHECKED&FORM=MSNH&v=1&q=_TEXT_TO_SEARCH_"},
    {"www.filehunt.example", "www.filehunt.example",
     "/search.src?type=contains&file=_TEXT_TO_SEARCH_&perpage=50&action=find&page=1"},
};

struct CBuiltInSettings
{
    CString titles[kBuiltInSearchEngineCount];
    CString hosts[kBuiltInSearchEngineCount];
    CBuiltInSettings()
    {
        for (int i = 0; i < kBuiltInSearchEngineCount; ++i) {
            titles[i] = kBuiltIn[i].pszTitle;
            hosts[i] = kBuiltIn[i].pszHost;
        }
    }
};

std::mutex& ListLock()
{
    // Built at first use, so a call made during another file's static initialisation finds it
    // ready.
    static std::mutex lock;
    return lock;
}

std::vector<CSearchEngineInfo*>& List()
{
    static std::vector<CSearchEngineInfo*> list;
    return list;
}

CBuiltInSettings& BuiltIn()
{
    static CBuiltInSettings settings;
    return settings;
}

}  // namespace

// ---- CSearchEngineInfo ----

CSearchEngineInfo::CSearchEngineInfo() : m_nRefCount(1) {}

CSearchEngineInfo::CSearchEngineInfo(LPCSTR title, LPCSTR format) : m_nRefCount(1)
{
    SetTitle(title);
    SetFormat(format);
}

CSearchEngineInfo::~CSearchEngineInfo() {}

STDMETHODIMP CSearchEngineInfo::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    if (IsSameGuid(riid, IID_IUnknown) || IsSameGuid(riid, IID_ISearchEngineInfo)) {
        *ppv = static_cast<ISearchEngineInfo*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CSearchEngineInfo::AddRef()
{
    return (ULONG)InterlockedIncrement(&m_nRefCount);
}

STDMETHODIMP_(ULONG) CSearchEngineInfo::Release()
{
    // The count is kept in a local because the object may be gone by the time it is returned.
    LONG n = InterlockedDecrement(&m_nRefCount);
    if (n == 0)
        delete this;
    return (ULONG)n;
}

void CSearchEngineInfo::FormatURL(CString* out, LPCSTR text)
{
    if (!out)
        return;
    out->Empty();
    if (!text)
        return;
    // With the format "a=_TEXT_TO_SEARCH_&b=1" and the text "cat", at is 2. The placeholder has 16
    // characters (sizeof also counts the terminating zero, hence the - 1), so the tail starts at
    // 18 and the result is "a=cat&b=1". A second placeholder would stay as it is.
    int at = m_csFormat.Find(kSearchTextPlaceholder);
    if (at < 0)
        return;
    *out = m_csFormat.Left(at) + text + m_csFormat.Mid(at + (int)(sizeof kSearchTextPlaceholder - 1));
}

void CSearchEngineInfo::SetTitle(LPCSTR title)
{
    m_csTitle = title ? title : "";
}

void CSearchEngineInfo::SetFormat(LPCSTR format)
{
    // A null title empties the title, but a null format keeps the current one; in the constructor
    // that leaves it empty.
    if (format)
        m_csFormat = format;
}

BOOL CSearchEngineInfo::Clone(CSearchEngineInfo** out)
{
    if (!out)
        return FALSE;
    *out = new (std::nothrow) CSearchEngineInfo(m_csTitle, m_csFormat);
    return *out != nullptr;
}

BOOL CSearchEngineInfo::Load(HKEY key)
{
    CRegistryKey reg;
    // The key is only borrowed: Detach gives it up before reg is destroyed, so it stays the
    // caller's to close.
    reg.Attach(key);
    CString title, format;
    BOOL ok = reg.ReadString("csTitle", &title) && reg.ReadString("csFormat", &format) && !title.IsEmpty() &&
              !format.IsEmpty();
    reg.Detach();
    if (!ok)
        return FALSE;
    m_csTitle = title;
    m_csFormat = format;
    return TRUE;
}

BOOL CSearchEngineInfo::Save(HKEY key)
{
    CRegistryKey reg;
    reg.Attach(key);
    BOOL ok = reg.WriteString("csTitle", m_csTitle);
    // The write stands before && so that it runs even when the title could not be written.
    ok = reg.WriteString("csFormat", m_csFormat) && ok;
    reg.Detach();
    return ok;
}

// ---- the global list ----

int GetSearchEngineCount()
{
    std::lock_guard<std::mutex> lock(ListLock());
    return (int)List().size();
}

BOOL GetSearchEngine(int i, CSearchEngineInfo** out)
{
    if (!out)
        return FALSE;
    // The lock also covers the AddRef; otherwise another thread could empty the list and free the
    // engine in between.
    std::lock_guard<std::mutex> lock(ListLock());
    if (i < 0 || i >= (int)List().size() || !List()[(size_t)i])
        return FALSE;
    *out = List()[(size_t)i];
    (*out)->AddRef();
    return TRUE;
}

void AddSearchEngine(CSearchEngineInfo* engine)
{
    if (!engine)
        return;
    // Taken before the engine becomes visible in the list, so a thread that clears the list cannot
    // release a reference not yet counted. Adding the same engine twice gives two entries with a
    // reference each.
    engine->AddRef();
    std::lock_guard<std::mutex> lock(ListLock());
    List().push_back(engine);
}

void RemoveAllSearchEngines()
{
    std::vector<CSearchEngineInfo*> old;
    {
        std::lock_guard<std::mutex> lock(ListLock());
        old.swap(List());
    }
    for (CSearchEngineInfo* engine : old)
        if (engine)
            engine->Release();
}

void ResetSearchEngines()
{
    RemoveAllSearchEngines();
    for (int i = 0; i < kBuiltInSearchEngineCount; ++i) {
        CSearchEngineInfo* engine =
            new (std::nothrow) CSearchEngineInfo(GetBuiltInSearchEngineTitle(i), GetBuiltInSearchEngineFormat(i));
        if (!engine)
            continue;
        AddSearchEngine(engine);
        // The count goes 1, 2, 1: the reference left is the list's.
        engine->Release();
    }
}

void LoadSearchEngines(HKEY hRoot)
{
    CRegistryKey sites;
    if (!hRoot || !sites.Open(hRoot, kSitesKey))
        return;
    for (int i = 0;; ++i) {
        char name[16];
        wsprintfA(name, "%d", i);
        CRegistryKey sub;
        if (!sub.Open(sites, name))
            break;
        CSearchEngineInfo* engine = new (std::nothrow) CSearchEngineInfo;
        if (!engine)
            break;
        // A rejected entry leaves no hole in the list: if "1" does not load, "0" and "2" become
        // positions 0 and 1, and the next save numbers them that way.
        if (engine->Load(sub))
            AddSearchEngine(engine);
        // Deletes a rejected engine; a listed one lives on by the list's reference.
        engine->Release();
    }
}

void LoadSearchEngines()
{
    CRegistryKey root;
    if (OpenRegistryRoot(root, TRUE))
        LoadSearchEngines(root);
}

BOOL SaveSearchEngines(HKEY hRoot)
{
    if (!hRoot)
        return FALSE;
    // Old subkeys would outlast a list that became shorter: with five stored and three now, "3"
    // and "4" would come back at the next load.
    DeleteRegKeyTree(hRoot, kSitesKey);
    CRegistryKey sites;
    if (!sites.Create(hRoot, kSitesKey))
        return FALSE;
    std::vector<CSearchEngineInfo*> engines;
    {
        std::lock_guard<std::mutex> lock(ListLock());
        engines = List();
        // Each copied pointer gets its reference under the lock, so clearing the list during the
        // registry writes cannot free it. The loop below gives each one back.
        for (CSearchEngineInfo* engine : engines)
            engine->AddRef();
    }
    BOOL ok = TRUE;
    for (size_t i = 0; i < engines.size(); ++i) {
        char name[16];
        wsprintfA(name, "%d", (int)i);
        CRegistryKey sub;
        // ok stands last so that one failed engine does not keep the later ones from being
        // written.
        ok = sub.Create(sites, name) && engines[i]->Save(sub) && ok;
        engines[i]->Release();
    }
    return ok;
}

BOOL SaveSearchEngines()
{
    CRegistryKey root;
    if (!OpenRegistryRoot(root, FALSE))
        return FALSE;
    return SaveSearchEngines(root);
}

void SerializeSearchEngines(HKEY hRoot, BOOL bLoad)
{
    if (bLoad) {
        // The list is emptied even when the root is null or has no "Sites" key; it then stays
        // empty, without the built-in engines.
        RemoveAllSearchEngines();
        LoadSearchEngines(hRoot);
    } else {
        SaveSearchEngines(hRoot);
    }
}

// ---- the built-in engines ----

CString GetBuiltInSearchEngineTitle(int i)
{
    if (i < 0 || i >= kBuiltInSearchEngineCount)
        return CString();
    // The returned string is copied before the lock is released, so a concurrent
    // SetBuiltInSearchEngine cannot change it halfway.
    std::lock_guard<std::mutex> lock(ListLock());
    return BuiltIn().titles[i];
}

CString GetBuiltInSearchEngineHost(int i)
{
    if (i < 0 || i >= kBuiltInSearchEngineCount)
        return CString();
    std::lock_guard<std::mutex> lock(ListLock());
    return BuiltIn().hosts[i];
}

void SetBuiltInSearchEngine(int i, LPCSTR title, LPCSTR host)
{
    if (i < 0 || i >= kBuiltInSearchEngineCount)
        return;
    // Engines already in the list keep their strings; a change here reaches the list at the next
    // ResetSearchEngines.
    std::lock_guard<std::mutex> lock(ListLock());
    if (title)
        BuiltIn().titles[i] = title;
    if (host)
        BuiltIn().hosts[i] = host;
}

CString GetBuiltInSearchEngineFormat(int i)
{
    if (i < 0 || i >= kBuiltInSearchEngineCount)
        return CString();
    // No lock is taken here because GetBuiltInSearchEngineHost takes it itself, and the path table
    // is constant.
    return CString("http://") + GetBuiltInSearchEngineHost(i) + kBuiltIn[i].pszPathQuery;
}
