// CProgressElement ('p'): a bar of position out of total (64-bit) with its percentage centred over it. A
// position above the total shows as the total.
#pragma once

#include "uikit/HybridElementBase.h"
#include "uikit/HybridElements.h"

class CProgressElement : public CHybridElementBase<IProgressElement>
{
public:
    char STDMETHODCALLTYPE GetType() override { return 'p'; }
    void STDMETHODCALLTYPE Paint(CDC* pDC, int left, int top, int right, int bottom) override;
    int STDMETHODCALLTYPE GetHeight(int width) override;
    void STDMETHODCALLTYPE SetTotal(unsigned long long total) override;
    void STDMETHODCALLTYPE SetPos(unsigned long long pos) override;
    unsigned long long STDMETHODCALLTYPE GetPos() override { return m_pos; }

    // The percentage and the bar's width in an inner width (64-bit arithmetic, truncated).
    static void Proportion(unsigned long long pos, unsigned long long total, int innerWidth, int* pPercent,
                           int* pBarWidth);

protected:
    bool IsTypedIid(REFIID riid) override { return IsEqualIID(riid, IID_IProgressElement) != 0; }

private:
    unsigned long long m_total = 0;
    unsigned long long m_pos = 0;
};
