// CDateElement ('d'): a date as three fields printed into its own item: the day edit, the month combo
// (three-letter month names from strings 63336-63347) and the year edit. The time is a 32-bit time_t at
// local midnight; a date that does not fit (before 1970, after the 32-bit range) is refused and the last
// valid time kept. UI thread only.
#pragma once

#include "uikit/HybridElementBase.h"
#include "uikit/HybridElements.h"

class CDateElement : public CHybridElementBase<IDateElement>
{
public:
    static constexpr UINT FirstMonthString = 63336;

    ~CDateElement() override;

    char STDMETHODCALLTYPE GetType() override { return 'd'; }
    bool STDMETHODCALLTYPE OnCreate() override;
    void STDMETHODCALLTYPE Paint(CDC* pDC, int left, int top, int right, int bottom) override {}
    int STDMETHODCALLTYPE GetHeight(int width) override { return 0; }
    void STDMETHODCALLTYPE OnRemove() override;

    long STDMETHODCALLTYPE GetTime() override;
    void STDMETHODCALLTYPE SetTime(long time) override;

    IEditElement* GetDayEdit() const { return m_pDay; }
    IComboElement* GetMonthCombo() const { return m_pMonth; }
    IEditElement* GetYearEdit() const { return m_pYear; }

protected:
    bool IsTypedIid(REFIID riid) override { return IsEqualIID(riid, IID_IDateElement) != 0; }

private:
    void ReleaseFields();

    IComboElement* m_pMonth = nullptr;
    IEditElement* m_pDay = nullptr;
    IEditElement* m_pYear = nullptr;
    long m_time = 0;
};
