// Searching engines: a web site whose result page for a query is one URL. A definition is a title and a
// format, the search URL with the placeholder "_TEXT_TO_SEARCH_" where the search text goes.
//
// The program keeps one global, ordered list of definitions (the list holds a reference on each). It is
// used by the user-interface thread (options page, search window, settings load and save); its functions
// take a lock of their own, so a reader on another thread sees a whole list. A search session holds its own
// references to the engines it was given, so changing the list does not affect a running search.
//
// Registry form: HKCU <settings root>\"Sites", one subkey per engine named by its position ("0", "1", ...),
// each with the string values "csTitle" and "csFormat".
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "classlib/String.h"

// The placeholder of a format that the search text replaces.
extern const char kSearchTextPlaceholder[];   // "_TEXT_TO_SEARCH_"

// {A2283D29-69BD-4A9A-9014-029B578673E7}
inline const IID IID_ISearchEngineInfo =
    {0xA2283D29, 0x69BD, 0x4A9A, {0x90, 0x14, 0x02, 0x9B, 0x57, 0x86, 0x73, 0xE7}};

class CSearchEngineInfo;

struct ISearchEngineInfo : public IUnknown
{
    virtual LPCSTR GetTitle() = 0;
    virtual LPCSTR GetFormat() = 0;
    // out = the format with its first placeholder replaced by the text. Empty for a null text or a format
    // without the placeholder. Nothing for a null out.
    virtual void FormatURL(CString* out, LPCSTR text) = 0;
    virtual void SetTitle(LPCSTR title) = 0;
    // A null format is ignored.
    virtual void SetFormat(LPCSTR format) = 0;
    // A new object (count 1, the caller's) with copies of title and format; FALSE for a null out.
    virtual BOOL Clone(CSearchEngineInfo** out) = 0;
    // Reads "csTitle" and "csFormat" of the open key: TRUE only when both are present and not empty (the
    // object is changed only then).
    virtual BOOL Load(HKEY key) = 0;
    // Writes both; TRUE when both writes succeed.
    virtual BOOL Save(HKEY key) = 0;
};

// Reference counted: the count is 1 at construction (the creator's); the release that reaches 0 deletes
// it. Any thread may AddRef and Release; title and format are set before the object is shared.
class CSearchEngineInfo : public ISearchEngineInfo
{
public:
    CSearchEngineInfo();
    CSearchEngineInfo(LPCSTR title, LPCSTR format);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    LPCSTR GetTitle() override { return m_csTitle; }
    LPCSTR GetFormat() override { return m_csFormat; }
    void FormatURL(CString* out, LPCSTR text) override;
    void SetTitle(LPCSTR title) override;
    void SetFormat(LPCSTR format) override;
    BOOL Clone(CSearchEngineInfo** out) override;
    BOOL Load(HKEY key) override;
    BOOL Save(HKEY key) override;

protected:
    virtual ~CSearchEngineInfo();

private:
    CSearchEngineInfo(const CSearchEngineInfo&) = delete;
    CSearchEngineInfo& operator=(const CSearchEngineInfo&) = delete;

    volatile LONG m_nRefCount;
    CString m_csTitle;
    CString m_csFormat;
};

// ---- the global list ----

int GetSearchEngineCount();
// The engine at i with a reference for the caller. FALSE for a null out, an index outside the list or an
// empty entry (out unchanged).
BOOL GetSearchEngine(int i, CSearchEngineInfo** out);
// Appends the engine (the list takes a reference); null is ignored.
void AddSearchEngine(CSearchEngineInfo* engine);
// Releases every engine and empties the list.
void RemoveAllSearchEngines();
// Empties the list and appends the four built-in engines in their order.
void ResetSearchEngines();
// "Sites" below the settings root (or below hRoot): subkeys "0", "1", ... read in order up to the first
// missing one; an engine whose subkey does not load is dropped and the walk goes on. Nothing when the key
// does not exist. The engines are appended to the list.
void LoadSearchEngines();
void LoadSearchEngines(HKEY hRoot);
// Deletes "Sites" with everything under it, creates it again and writes every engine of the list as
// subkey "%d" of its position. FALSE when the key cannot be made again.
BOOL SaveSearchEngines();
BOOL SaveSearchEngines(HKEY hRoot);
// The settings-store section of the definitions (RegisterSettingsSection, core/SettingsStore.h): loading
// replaces the list with what is stored, saving writes the list.
void SerializeSearchEngines(HKEY hRoot, BOOL bLoad);

// ---- the built-in engines ----
// Their titles and hosts are settings of the build: defaults below, changeable for the process (the set-up
// of a branded build, tests). Index 0..3; the formats' paths and queries are fixed.
const int kBuiltInSearchEngineCount = 4;
CString GetBuiltInSearchEngineTitle(int i);   // empty outside 0..3
CString GetBuiltInSearchEngineHost(int i);    // empty outside 0..3
// Stores a title and host for engine i (a null value keeps the current one); ignored outside 0..3.
void SetBuiltInSearchEngine(int i, LPCSTR title, LPCSTR host);
// The full format of built-in engine i: "http://" + host + its path and query. Empty outside 0..3.
CString GetBuiltInSearchEngineFormat(int i);
