// CTextElement ('T'): a text on one or several lines, optionally with the link look (StyleAlternate) or
// draggable sideways when wider than its item (StyleDraggable). Measurements are cached per width.
#pragma once

#include <algorithm>
#include <vector>

#include "classlib/String.h"
#include "uikit/HybridElementBase.h"
#include "uikit/HybridElements.h"

class CTextElement : public CHybridElementBase<ITextElement>
{
public:
    CTextElement();
    ~CTextElement() override;

    char STDMETHODCALLTYPE GetType() override { return 'T'; }
    bool STDMETHODCALLTYPE CanFocus() override;
    void STDMETHODCALLTYPE Paint(CDC* pDC, int left, int top, int right, int bottom) override;
    int STDMETHODCALLTYPE GetHeight(int width) override;
    int STDMETHODCALLTYPE GetPreferredWidth() override;
    bool STDMETHODCALLTYPE OnKeyDown(UINT key, UINT flags) override;
    bool STDMETHODCALLTYPE OnLButtonDown(POINT pt) override;
    void STDMETHODCALLTYPE OnMouseMove(POINT pt) override;
    void STDMETHODCALLTYPE OnLButtonUp(POINT pt) override;
    void STDMETHODCALLTYPE OnRButtonUp(POINT pt) override;
    HCURSOR STDMETHODCALLTYPE GetCursor(POINT pt) override;

    void STDMETHODCALLTYPE SetTextFlags(int bits) override;
    void STDMETHODCALLTYPE SetText(const char* text) override;
    const char* STDMETHODCALLTYPE GetText() override { return m_text; }
    void STDMETHODCALLTYPE SetStyle(ITextStyle* pStyle) override;

    // The wrapped lines of a multi-line text (after the last measurement).
    const std::vector<CString>& GetLines() const { return m_lines; }
    int GetDragOffset() const { return m_dragOffset; }

    // Splits text into lines no wider than avail pixels as the text element does; widthOf(first, count)
    // measures a part of the text. Exposed for the wrapping tests.
    template <class W>
    static std::vector<CString> Wrap(const CString& text, int avail, W widthOf);

protected:
    bool IsTypedIid(REFIID riid) override { return IsEqualIID(riid, IID_ITextElement) != 0; }

private:
    void Measure(int width);
    bool IsLink() { return (OwnerStyle() & StyleAlternate) != 0; }

    CString m_text;
    std::vector<CString> m_lines;
    ITextStyle* m_pStyle;
    int m_height;
    int m_textWidth;
    int m_measuredWidth;
    int m_dragAnchor;
    int m_dragOffset;
};

template <class W>
std::vector<CString> CTextElement::Wrap(const CString& text, int avail, W widthOf)
{
    std::vector<CString> lines;
    int n = text.GetLength();
    int lineStart = 0;
    int breakPos = -1;
    auto isBreak = [&](int i) { char c = text[i]; return c == ' ' || c == '/' || c == '\\'; };
    for (int i = 0; i < n; i++) {
        if (isBreak(i))
            breakPos = i + 1;
        int length = i - lineStart + 1;
        if (length <= 1 || widthOf(lineStart, length) < avail)
            continue;
        int next;
        if (breakPos > lineStart) {
            next = breakPos;
        } else {
            // No break: the line ends two characters back; the one before the current starts the next line.
            // A line always keeps at least one character, so nothing of the text is lost.
            next = std::max(i - 1, lineStart + 1);
        }
        lines.push_back(text.Mid(lineStart, next - lineStart));
        lineStart = next;
        breakPos = -1;
        for (int k = lineStart; k <= i; k++)
            if (isBreak(k))
                breakPos = k + 1;
    }
    if (lineStart < n || lines.empty())
        lines.push_back(text.Mid(lineStart));
    return lines;
}
