/*
 * Converts between a time value and three fields: a day edit, a month combo and a year edit.
 * OnCreate prints them into the element's own item and keeps their pointers until ReleaseFields;
 * SetTime fills them and GetTime reads them back. m_time holds the last accepted time and is the
 * answer when the fields are missing or refused.
 */
#include <windows.h>

#include "uikit/DateElement.h"

#include <climits>
#include <cstdlib>
#include <ctime>

#include "classlib/String.h"
#include "uikit/ColumnSet.h"

CDateElement::~CDateElement() { ReleaseFields(); }

void CDateElement::ReleaseFields()
{
    if (m_pMonth)
        m_pMonth->Release();
    if (m_pDay)
        m_pDay->Release();
    if (m_pYear)
        m_pYear->Release();
    // Nulling the pointers lets OnRemove and the destructor both call this without a second
    // Release.
    m_pMonth = nullptr;
    m_pDay = nullptr;
    m_pYear = nullptr;
}

bool STDMETHODCALLTYPE CDateElement::OnCreate()
{
    CHybridCtrl* pCtrl = GetCtrl();
    if (!pCtrl || !m_pItem)
        return false;
    CColumnSet* pSet = nullptr;
    IHybridItem* pItem = m_pItem;
    // The first part writes the column set to pSet and the inner container reads it in the same
    // call, hence the address is passed twice.
    PrintMarkup(pCtrl, "H(%w%w%w%r)C(%p){C(%h%S){E(%r)c(%r%S)E(%r)}}", 25, 40, 35, &pSet, &pItem, &pSet,
                StylePercentColumns, &m_pDay, &m_pMonth, StyleAlternate, &m_pYear);
    if (pSet)
        pSet->Release();
    if (!m_pMonth)
        return false;
    for (UINT i = 0; i < 12; i++) {
        CString name;
        name.LoadString(FirstMonthString + i);
        name = name.Left(3);
        name.MakeLower();
        m_pMonth->AddString(name);
    }
    m_pMonth->SetCurSel(0);
    return true;
}

void STDMETHODCALLTYPE CDateElement::OnRemove() { ReleaseFields(); }

void STDMETHODCALLTYPE CDateElement::SetTime(long time)
{
    // Stored before the fields are checked, so a time set without them is still returned by
    // GetTime.
    m_time = time;
    time_t t = static_cast<time_t>(time);
    struct tm* local = localtime(&t);
    if (!local || !m_pDay || !m_pMonth || !m_pYear)
        return;
    CString text;
    text.Format("%d", local->tm_mday);
    m_pDay->SetText(text);
    m_pMonth->SetCurSel(local->tm_mon);
    text.Format("%d", local->tm_year + 1900);
    m_pYear->SetText(text);
}

long STDMETHODCALLTYPE CDateElement::GetTime()
{
    if (!m_pDay || !m_pMonth || !m_pYear)
        return m_time;
    int day = atoi(m_pDay->GetText());
    int year = atoi(m_pYear->GetText());
    // No selection (-1) becomes month 0 and is refused below.
    int month = m_pMonth->GetCurSel() + 1;
    // 2038 passes here because its first days still fit 32 bits; the check after mktime refuses
    // the rest.
    if (year < 1970 || year > 2038 || day < 1 || day > 31 || month < 1)
        return m_time;
    struct tm date = {};
    date.tm_mday = day;
    date.tm_mon = month - 1;
    date.tm_year = year - 1900;
    date.tm_isdst = -1;   // the daylight-saving rule of the date itself
    time_t t = mktime(&date);
    // A date the 32-bit time cannot hold is refused rather than stored as -1.
    if (t == static_cast<time_t>(-1) || static_cast<long long>(t) < 0 || static_cast<long long>(t) > LONG_MAX)
        return m_time;
    m_time = static_cast<long>(t);
    return m_time;
}
