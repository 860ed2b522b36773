// CHeaderElement ('h'): a header cell; as a cell of a column row its edges can be dragged to resize the
// columns of the row's set (one process-wide drag at a time, no column narrower than 20 pixels).
#pragma once

#include "classlib/String.h"
#include "uikit/HybridElementBase.h"
#include "uikit/HybridElements.h"

class CHeaderElement : public CHybridElementBase<IHeaderElement>
{
public:
    ~CHeaderElement() override;

    static constexpr int MinColumnWidth = 20;

    char STDMETHODCALLTYPE GetType() override { return 'h'; }
    void STDMETHODCALLTYPE Paint(CDC* pDC, int left, int top, int right, int bottom) override;
    int STDMETHODCALLTYPE GetHeight(int width) override;
    HCURSOR STDMETHODCALLTYPE GetCursor(POINT pt) override;
    bool STDMETHODCALLTYPE OnLButtonDown(POINT pt) override;
    void STDMETHODCALLTYPE OnMouseMove(POINT pt) override;
    void STDMETHODCALLTYPE OnLButtonUp(POINT pt) override;

    void STDMETHODCALLTYPE SetStyle(ITextStyle* pStyle) override;
    void STDMETHODCALLTYPE SetText(const char* text) override;

    // Moves the edge between columns c and c + 1 from x a to x b, keeping their total and the minimum
    // width; returns the x the drag should remember (b less what a clamp swallowed).
    static int DragEdge(CColumnSet* pSet, int c, int a, int b);

protected:
    bool IsTypedIid(REFIID riid) override { return IsEqualIID(riid, IID_IHeaderElement) != 0; }

private:
    // Finds the edge under the point: mode 1 (left edge) or 2 (right edge), the left column of the edge and
    // the row's set (AddRef'd); 0 when the point is on no edge.
    int FindEdge(POINT pt, int* pColumn, CColumnSet** ppSet);

    CString m_text;
    ITextStyle* m_pStyle = nullptr;
};
