// The markup construction language: CHybridCtrl::ParseMarkup, PrintMarkup and PrintRichText.
#include <windows.h>

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "classlib/String.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/IItemArrangement.h"
#include "uikit/IItemListener.h"
#include "uikit/ITextStyle.h"

namespace
{
// The test for zero is needed because strchr also finds the terminating zero of its string. H and
// S are missing here, as ParseMarkup deals with them earlier.
bool IsItemLetter(char c) { return c && strchr("CTPBxhspEcdU", c) != nullptr; }

// The codes of one construct's parameter list, as read from the arguments.
struct CItemCodes
{
    const char* text = "";
    int textId = 0;
    bool hasTextId = false;
    // Zero means the default style, 1 to 3 pick one of the control's styles, and anything else is
    // the address of an ITextStyle pointer. It has to be pointer-sized for that reason.
    INT_PTR style = 0;
    int styleBits = 0;
    int id = 0;
    COLORREF color = HybridNoColor;
    int borders = 0;
    // Passed on to SetColumns as it is, so the marker value for a flow layout works here too.
    CColumnSet** columns = nullptr;
    int left = 0;
    int right = 0;
    bool hasBitmap = false;
    UINT bitmap = 0;
    COLORREF transparent = 0;
    HICON icon = nullptr;
    IHybridElement* object = nullptr;
    IItemListener* listener = nullptr;
    // Needed because 0 is a valid position and cannot stand for "not given".
    bool hasPosition = false;
    int position = 0;
    IHybridItem** before = nullptr;
    // Names an item to work on in place of inserting a new one.
    IHybridItem** existing = nullptr;
    // itemOut receives the item and typedOut its element interface; both carry a reference that
    // the caller must release.
    IHybridItem** itemOut = nullptr;
    void** typedOut = nullptr;
};

// Walks a parameter list "(...)" starting at p, calling read(code) for every two-character % code; returns
// the position after ")" or of the terminating zero (then *complete is false).
template <class F>
const char* ParseParameters(const char* p, bool* complete, F read)
{
    *complete = true;
    // A construct without a list is complete and has no parameters.
    if (*p != '(')
        return p;
    p++;
    while (*p && *p != ')') {
        // The test of p[1] stops a lone % at the end from stepping over the terminating zero.
        // Characters outside a % code are skipped, so separators between codes are harmless.
        if (*p == '%' && p[1]) {
            read(p[1]);
            p += 2;
        } else {
            p++;
        }
    }
    if (!*p) {
        *complete = false;
        return p;
    }
    return p + 1;
}

// The result carries a reference for the caller to release. It is null when the item has no
// element or the element lacks the interface, which is why pTyped starts as null.
template <class T>
T* TypedElement(IHybridItem* pItem, REFIID iid)
{
    IHybridElement* pElement = nullptr;
    if (!pItem->GetElement(&pElement))
        return nullptr;
    T* pTyped = nullptr;
    pElement->QueryInterface(iid, reinterpret_cast<void**>(&pTyped));
    pElement->Release();
    return pTyped;
}
}

// Reads one block and calls itself for each nested one. The argument list is passed by pointer, so
// a nested call moves it on for its caller too; codes must therefore match the arguments in order
// and type. Returns at the closing brace, without passing it, or at the terminating zero.
const char* CHybridCtrl::ParseMarkup(IItemArrangement* pParent, const char* format, va_list* pArgs)
{
    const char* p = format;
    int count = 0;
    while (*p) {
        char letter = *p;
        if (letter == '}')
            return p;
        // Builds a column set that later constructs can use through %h. H(%w%w%r) with 100 and 50
        // makes column 0 with width 100 and column 1 with width 50, then stores the set.
        if (letter == 'H') {
            std::vector<int> widths;
            CColumnSet** out = nullptr;
            bool complete;
            p = ParseParameters(p + 1, &complete, [&](char code) {
                if (code == 'w')
                    widths.push_back(va_arg(*pArgs, int));
                else if (code == 'r')
                    out = va_arg(*pArgs, CColumnSet**);
            });
            if (!complete)
                return p;
            CColumnSet* pSet = new CColumnSet(this);
            pSet->AddRef();
            for (size_t i = 0; i < widths.size(); i++)
                pSet->InsertColumn(static_cast<int>(i), widths[i]);
            // The stored pointer gets its own reference, as the local one is released just below.
            if (out) {
                pSet->AddRef();
                *out = pSet;
            }
            pSet->Release();
            continue;
        }
        if (letter == 'S') {
            LOGFONTA lf = {};
            ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
            const LOGFONTA* font = nullptr;
            bool hasWeight = false, hasScale = false;
            int weight = 0, percent = 100;
            // Unless the list says otherwise, text is black on the control's background.
            COLORREF text = 0, back = m_background;
            ITextStyle** out = nullptr;
            bool complete;
            p = ParseParameters(p + 1, &complete, [&](char code) {
                switch (code) {
                case 'f': font = va_arg(*pArgs, const LOGFONTA*); break;
                case 'b': hasWeight = true; weight = va_arg(*pArgs, int); break;
                case 's': hasScale = true; percent = va_arg(*pArgs, int); break;
                case 'c': text = va_arg(*pArgs, COLORREF); break;
                case 'B': back = va_arg(*pArgs, COLORREF); break;
                case 'r': out = va_arg(*pArgs, ITextStyle**); break;
                default: break;
                }
            });
            if (!complete)
                return p;
            // The order matters: a given font replaces the whole default first, then weight and
            // scale change it. A height of -11 at 150 percent becomes -16, as the division drops
            // the fraction.
            if (font)
                lf = *font;
            if (hasWeight)
                lf.lfWeight = weight;
            if (hasScale)
                lf.lfHeight = lf.lfHeight * percent / 100;
            ITextStyle* pStyle = nullptr;
            CreateTextStyle(&pStyle);
            pStyle->CreateFont(lf);
            pStyle->SetTextColor(text);
            pStyle->SetBackColor(back);
            if (out) {
                pStyle->AddRef();
                *out = pStyle;
            }
            pStyle->Release();
            continue;
        }
        // Spaces, commas and unknown letters are passed over without reading an argument.
        if (!IsItemLetter(letter)) {
            p++;
            continue;
        }

        CItemCodes a;
        bool complete;
        // Values are only collected here and applied later, so the order of codes in the list need
        // not follow the order in which the item is set up.
        p = ParseParameters(p + 1, &complete, [&](char code) {
            switch (code) {
            case 't': a.text = va_arg(*pArgs, const char*); break;
            case 'T': a.hasTextId = true; a.textId = va_arg(*pArgs, int); break;
            case 's': a.style = va_arg(*pArgs, INT_PTR); break;
            case 'S': a.styleBits = va_arg(*pArgs, int); break;
            case 'I': a.id = va_arg(*pArgs, int); break;
            case 'c': a.color = va_arg(*pArgs, COLORREF); break;
            case 'e': a.borders = va_arg(*pArgs, int); break;
            case 'h': a.columns = va_arg(*pArgs, CColumnSet**); break;
            case 'L': a.left = va_arg(*pArgs, int); break;
            case 'R': a.right = va_arg(*pArgs, int); break;
            // The one code that takes two arguments, the bitmap and then its transparent colour.
            case 'B':
                a.hasBitmap = true;
                a.bitmap = va_arg(*pArgs, UINT);
                a.transparent = va_arg(*pArgs, COLORREF);
                break;
            case 'i': a.icon = va_arg(*pArgs, HICON); break;
            case 'o': a.object = va_arg(*pArgs, IHybridElement*); break;
            case 'H': a.listener = va_arg(*pArgs, IItemListener*); break;
            case 'n': a.hasPosition = true; a.position = va_arg(*pArgs, int); break;
            case 'b': a.before = va_arg(*pArgs, IHybridItem**); break;
            case 'p': a.existing = va_arg(*pArgs, IHybridItem**); break;
            case 'C': a.itemOut = va_arg(*pArgs, IHybridItem**); break;
            case 'r': a.typedOut = va_arg(*pArgs, void**); break;
            default: break;   // an unknown code reads nothing
            }
        });
        if (!complete)
            return p;
        count++;

        // A null text counts as empty, and a text id takes precedence over a text given directly.
        CString text = a.text ? a.text : "";
        if (a.hasTextId)
            text.LoadString(static_cast<UINT>(a.textId));
        ITextStyle* pStyle = nullptr;
        // The style is borrowed: no reference is added or released here. A value outside 0 to 3 is
        // dereferenced, so it must be the address of a valid pointer variable; if that variable
        // holds null, the first control style is used.
        if (a.style >= 1 && a.style <= 3)
            pStyle = m_pStyles[a.style - 1];
        else if (a.style)
            pStyle = *reinterpret_cast<ITextStyle**>(a.style);
        if (!pStyle)
            pStyle = m_pStyles[0];

        IHybridItem* pItem = nullptr;
        // For an existing item the colour, borders, columns, margins, id and style codes are read
        // but not applied; listener, outputs and element still are. If the variable holds null
        // there is no item, and the construct only consumes its arguments.
        if (a.existing) {
            pItem = *a.existing;
            if (pItem)
                pItem->AddRef();
        } else if (pParent) {
            IHybridItem* pBefore = a.before ? *a.before : nullptr;
            // Without %n the position is the construct's place in this block, counted from 0, so
            // the third one asks for 2. Children the parent already had are not counted.
            if (!pParent->InsertItem(a.hasPosition ? a.position : count - 1, &pItem, pBefore))
                pItem = nullptr;
            if (pItem) {
                if (a.color != HybridNoColor)
                    pItem->SetColor(a.color);
                if (a.borders)
                    pItem->SetBorders(a.borders);
                // Margins belong to the arrangement, so giving only a left or right margin creates
                // a list to carry them.
                if (a.columns)
                    pItem->SetColumns(a.columns);
                else if (a.left || a.right)
                    pItem->SetArrangement(ArrangeList);
                if (a.left || a.right) {
                    IItemArrangement* pArrangement = nullptr;
                    if (pItem->GetArrangement(&pArrangement)) {
                        pArrangement->SetLeft(a.left);
                        pArrangement->SetRight(a.right);
                        pArrangement->Release();
                    }
                }
                pItem->SetId(a.id);
                if (a.styleBits) {
                    int style = pItem->GetStyle();
                    // The cell bits act as one field: a new value replaces the old one. Other bits
                    // are merely added to those present.
                    if (a.styleBits & StyleCellMask)
                        style &= ~StyleCellMask;
                    pItem->SetStyle(style | a.styleBits);
                }
            }
        }

        if (pItem) {
            // Attached before the element is set below, so OnAttach cannot count on finding this
            // construct's element.
            if (a.listener)
                pItem->SetListener(a.listener);
            if (a.itemOut) {
                pItem->AddRef();
                *a.itemOut = pItem;
            }
            IUnknown* pTyped = nullptr;
            // C leaves the item's element alone, which makes it the letter for reaching an
            // existing item without changing it. U takes an element made by the caller, and other
            // letters build one, replacing any there was.
            switch (letter) {
            case 'C':
                pTyped = pItem;
                pItem->AddRef();
                break;
            case 'U':
                if (a.object) {
                    a.object->SetItem(pItem);
                    pItem->SetElement(a.object);
                }
                break;
            default:
                pItem->SetType(letter);
                break;
            }
            switch (letter) {
            case 'T':
                if (ITextElement* e = TypedElement<ITextElement>(pItem, IID_ITextElement)) {
                    e->SetStyle(pStyle);
                    e->SetText(text);
                    pTyped = e;
                }
                break;
            case 'E':
                if (IEditElement* e = TypedElement<IEditElement>(pItem, IID_IEditElement)) {
                    e->SetStyle(pStyle);
                    e->SetText(text);
                    pTyped = e;
                }
                break;
            case 'h':
                if (IHeaderElement* e = TypedElement<IHeaderElement>(pItem, IID_IHeaderElement)) {
                    e->SetStyle(pStyle);
                    e->SetText(text);
                    pTyped = e;
                }
                break;
            case 'x':
                if (ICheckElement* e = TypedElement<ICheckElement>(pItem, IID_ICheckElement)) {
                    e->SetText(text);
                    e->SetStyle(pStyle);
                    pTyped = e;
                }
                break;
            case 'c':
                if (IComboElement* e = TypedElement<IComboElement>(pItem, IID_IComboElement)) {
                    e->SetStyle(pStyle);
                    pTyped = e;
                }
                break;
            case 'B':
                if (IButtonElement* e = TypedElement<IButtonElement>(pItem, IID_IButtonElement)) {
                    if (a.hasBitmap)
                        e->SetBitmap(a.bitmap, a.transparent);
                    e->SetText(text);
                    pTyped = e;
                }
                break;
            case 'P':
                if (IPictureElement* e = TypedElement<IPictureElement>(pItem, IID_IPictureElement)) {
                    // An icon wins over a bitmap when both are given.
                    if (a.icon)
                        e->SetIcon(a.icon);
                    else if (a.hasBitmap)
                        e->SetBitmap(a.bitmap, a.transparent);
                    pTyped = e;
                }
                break;
            case 'd':
                pTyped = TypedElement<IDateElement>(pItem, IID_IDateElement);
                break;
            case 'p':
                pTyped = TypedElement<IProgressElement>(pItem, IID_IProgressElement);
                break;
            case 's':
                pTyped = TypedElement<ISeparatorElement>(pItem, IID_ISeparatorElement);
                break;
            default:
                break;
            }
            // The caller's copy gets a reference of its own, because the local one is released
            // next. For U nothing is written, as the caller already has the object.
            if (a.typedOut && pTyped && letter != 'U') {
                pTyped->AddRef();
                *a.typedOut = pTyped;
            }
            if (pTyped)
                pTyped->Release();
        }

        if (*p == '{') {
            IItemArrangement* pChildParent = nullptr;
            if (pItem) {
                // A block needs an arrangement to fill. One already there is reused and otherwise
                // a list is made, except for a new item with %h, where SetColumns has already had
                // its turn.
                if (!a.columns || a.existing) {
                    if (!pItem->GetArrangement(&pChildParent)) {
                        pItem->SetArrangement(ArrangeList);
                        pItem->GetArrangement(&pChildParent);
                    }
                } else {
                    pItem->GetArrangement(&pChildParent);
                }
            }
            // Without an item the block is still read, so that its arguments are consumed.
            p = ParseMarkup(pChildParent, p + 1, pArgs);
            if (pChildParent)
                pChildParent->Release();
            // The nested call stops on the brace, so it is skipped here. If the text ended
            // instead, the zero stays and the test below returns.
            if (*p == '}')
                p++;
        }
        if (pItem)
            pItem->Release();
        if (!*p)
            return p;
    }
    return p;
}

// Adds the markup to the control's root arrangement and returns where parsing stopped, which is
// the terminating zero if all was read. With no control or no root arrangement the format comes
// back unread.
const char* PrintMarkupV(CHybridCtrl* pCtrl, const char* format, va_list args)
{
    if (!pCtrl || !format)
        return format;
    IItemArrangement* pRoot = nullptr;
    if (!pCtrl->GetRootArrangement(&pRoot))
        return format;
    va_list copy;
    // Parsing uses up the copy, so the caller's list is not moved on.
    va_copy(copy, args);
    const char* end = pCtrl->ParseMarkup(pRoot, format, &copy);
    va_end(copy);
    pRoot->Release();
    return end;
}

const char* PrintMarkup(CHybridCtrl* pCtrl, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const char* end = PrintMarkupV(pCtrl, format, args);
    va_end(args);
    return end;
}

// Understands <b>, </b> and line breaks; other tags stay as text. Each run between them becomes
// its own text item: "a<b>b</b>\nc" gives a plain a, a bold b and a plain c.
void PrintRichText(CHybridCtrl* pCtrl, const char* text)
{
    if (!pCtrl || !text)
        return;
    ITextStyle* pPlain = nullptr;
    // In an S construct %s is a percentage, so 100 keeps the default font at its own size.
    PrintMarkup(pCtrl, "S(%s%r)", 100, &pPlain);
    CString line;
    bool bold = false;
    // An empty run adds nothing, so blank lines and the second half of a CR LF pair leave no item.
    auto flush = [&]() {
        if (line.IsEmpty())
            return;
        // The value 2 picks the control's second style for bold, while plain text passes the
        // address of pPlain, as %s expects. It is an INT_PTR because that is the type ParseMarkup
        // reads.
        INT_PTR style = bold ? 2 : reinterpret_cast<INT_PTR>(&pPlain);
        PrintMarkup(pCtrl, "T(%t%S%s)", line.GetString(), StyleMultiLine, style);
        line.Empty();
    };
    for (const char* p = text; *p; p++) {
        if (*p == '<' && _strnicmp(p, "<b>", 3) == 0) {
            flush();
            bold = true;
            // The loop's own p++ adds the last step, so 2 here passes the three characters of <b>,
            // and 3 below the four of </b>.
            p += 2;
        } else if (*p == '<' && _strnicmp(p, "</b>", 4) == 0) {
            flush();
            bold = false;
            p += 3;
        } else if (*p == '\r' || *p == '\n') {
            flush();
        } else {
            line += *p;
        }
    }
    // Text that does not end in a tag or line break is still waiting here. pPlain is released only
    // afterwards, since this call may use it.
    flush();
    if (pPlain)
        pPlain->Release();
}
