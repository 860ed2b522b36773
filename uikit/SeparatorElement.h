// CSeparatorElement ('s'): a gap with, optionally, one dark line (StyleAlternate) or an etched line
// (StyleSecondVariant) at the top margin.
#pragma once

#include "uikit/HybridElementBase.h"
#include "uikit/HybridElements.h"

class CSeparatorElement : public CHybridElementBase<ISeparatorElement>
{
public:
    char STDMETHODCALLTYPE GetType() override { return 's'; }
    void STDMETHODCALLTYPE Paint(CDC* pDC, int left, int top, int right, int bottom) override;
    int STDMETHODCALLTYPE GetHeight(int width) override { return m_top + m_bottom + 2; }
    void STDMETHODCALLTYPE SetMargins(int left, int top, int right, int bottom) override;

protected:
    bool IsTypedIid(REFIID riid) override { return IsEqualIID(riid, IID_ISeparatorElement) != 0; }

private:
    int m_left = 3, m_top = 3, m_right = 3, m_bottom = 3;
};
