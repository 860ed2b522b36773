// The typed interfaces of the built-in elements. Each follows the operations of IHybridElement; owners get
// them through the markup's %r or by QueryInterface on the item's element. UI thread only.
#pragma once

#include "uikit/IHybridElement.h"

// Only pointers to the style appear in these interfaces, so the forward declaration is enough.
struct ITextStyle;

// CHybridElementBase answers a typed IID only when the element overrides IsTypedIid; the default
// returns false and QueryInterface then gives E_NOINTERFACE.
extern const IID IID_ITextElement;
extern const IID IID_IPictureElement;
extern const IID IID_IButtonElement;
extern const IID IID_ICheckElement;
extern const IID IID_IHeaderElement;
extern const IID IID_ISeparatorElement;
extern const IID IID_IProgressElement;
extern const IID IID_IEditElement;
extern const IID IID_IComboElement;
extern const IID IID_IDateElement;

// 'T'
struct ITextElement : public IHybridElement
{
    // Replaces the owner's StyleAlternate, StyleMultiLine and StyleDraggable bits by those of bits.
    virtual void STDMETHODCALLTYPE SetTextFlags(int bits) = 0;
    // Vtable slots follow declaration order after those of IHybridElement, so adding or moving a
    // method means rebuilding callers and implementers together.
    virtual void STDMETHODCALLTYPE SetText(const char* text) = 0;
    virtual const char* STDMETHODCALLTYPE GetText() = 0;
    virtual void STDMETHODCALLTYPE SetStyle(ITextStyle* pStyle) = 0;
};

// 'P'
struct IPictureElement : public IHybridElement
{
    // A COLORREF keeps red in its low byte, so 0x0000FF is red and 0xFF0000 is blue.
    virtual void STDMETHODCALLTYPE SetBitmap(UINT resourceId, COLORREF transparent) = 0;
    virtual void STDMETHODCALLTYPE SetIcon(HICON hIcon) = 0;
};

// 'B'
struct IButtonElement : public IHybridElement
{
    virtual void STDMETHODCALLTYPE SetText(const char* text) = 0;
    virtual void STDMETHODCALLTYPE SetBitmap(UINT resourceId, COLORREF transparent) = 0;
    virtual void STDMETHODCALLTYPE SetStyle(ITextStyle* pStyle) = 0;
};

// 'x'
struct ICheckElement : public IHybridElement
{
    virtual void STDMETHODCALLTYPE SetText(const char* text) = 0;
    virtual void STDMETHODCALLTYPE SetCheck(bool check) = 0;
    virtual bool STDMETHODCALLTYPE GetCheck() = 0;
    virtual void STDMETHODCALLTYPE SetStyle(ITextStyle* pStyle) = 0;
};

// 'h'
struct IHeaderElement : public IHybridElement
{
    // SetStyle precedes SetText here, the reverse of IButtonElement and ICheckElement, so a
    // pointer to one interface must not be cast to another.
    virtual void STDMETHODCALLTYPE SetStyle(ITextStyle* pStyle) = 0;
    virtual void STDMETHODCALLTYPE SetText(const char* text) = 0;
};

// 's'
struct ISeparatorElement : public IHybridElement
{
    // The arguments run in the order of a RECT's members.
    virtual void STDMETHODCALLTYPE SetMargins(int left, int top, int right, int bottom) = 0;
};

// 'p'
struct IProgressElement : public IHybridElement
{
    // Total and position are 64-bit, so values of 4294967296 and above fit. The type letter
    // differs from the picture's 'P' only in case, so compare GetType results case-sensitively.
    virtual void STDMETHODCALLTYPE SetTotal(unsigned long long total) = 0;
    virtual void STDMETHODCALLTYPE SetPos(unsigned long long pos) = 0;
    virtual unsigned long long STDMETHODCALLTYPE GetPos() = 0;
};

// Commands of IEditElement::DoCommand.
enum EEditCommand
{
    // These values travel as a plain int, so the compiler does not stop a number outside the enum.
    EditCut = 0,
    EditCopy = 1,
    EditPaste = 2,
    EditDelete = 3,
    EditSelectAll = 4,
};

// 'E'
struct IEditElement : public IHybridElement
{
    virtual void STDMETHODCALLTYPE SetText(const char* text) = 0;
    virtual const char* STDMETHODCALLTYPE GetText() = 0;
    virtual void STDMETHODCALLTYPE SetStyle(ITextStyle* pStyle) = 0;
    // Nothing is returned, so a caller that must know whether a command applies asks CanDoCommand
    // with the same op first.
    virtual void STDMETHODCALLTYPE DoCommand(int op) = 0;
    virtual bool STDMETHODCALLTYPE CanDoCommand(int op) = 0;
};

// 'c'
struct IComboElement : public IHybridElement
{
    virtual int STDMETHODCALLTYPE AddString(const char* text) = 0;
    virtual const char* STDMETHODCALLTYPE GetString(int index) = 0;
    virtual int STDMETHODCALLTYPE GetCurSel() = 0;
    virtual void STDMETHODCALLTYPE SetCurSel(int index) = 0;
    virtual void STDMETHODCALLTYPE ResetContent() = 0;
    virtual int STDMETHODCALLTYPE GetCount() = 0;
    // Both parameters are bool, so swapped arguments still compile.
    virtual void STDMETHODCALLTYPE ShowDropDown(bool show, bool closedByClick) = 0;
    virtual void STDMETHODCALLTYPE SetStyle(ITextStyle* pStyle) = 0;
};

// 'd'
struct IDateElement : public IHybridElement
{
    // A long has 32 bits on Windows, in 64-bit builds too, so the largest value is 2147483647.
    virtual long STDMETHODCALLTYPE GetTime() = 0;
    virtual void STDMETHODCALLTYPE SetTime(long time) = 0;
};
