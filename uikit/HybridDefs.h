// Shared vocabulary of the HybridCtrl: item style and state bits, notification codes, the messages the
// control posts to itself and sends to its parent, and its timer ids.
#pragma once

#include <windows.h>

// The style word of an item. Several bits mean different things for different elements or arrangements.
enum EItemStyle
{
    StyleFramed = 0x1,             // a selectable row
    StyleTransparent = 0x4,        // gaps are not painted; repaints go through the nearest opaque ancestor
    StyleTextRight = 0x10,
    StyleTextCenter = 0x20,
    StyleTextTop = 0x40,
    StyleTextBottom = 0x80,
    StylePercentColumns = 0x80,    // on the owner of a column row
    StyleFixedLast = 0x100,
    StyleFixedLastTwo = 0x200,
    StyleFixedFirst = 0x400,
    StyleFixedFirstLast = 0x800,
    StyleCellStretch = 0x10000,
    StyleCellTop = 0x20000,
    StyleCellBottom = 0x40000,
    StyleCellCenter = 0x80000,
    StyleCellMask = 0xF0000,
    StyleAnimated = 0x100000,
    StyleAlternate = 0x1000000,    // text: link; button, combo, header: flat; separator: one dark line; edit: password
    StyleSecondVariant = 0x2000000,
    StyleMultiLine = 0x4000000,
    StyleDraggable = 0x8000000,
};

enum EItemState
{
    StateSelected = 0x2,
    StateDisabled = 0x8,
    StateExpanded = 0x10,
    StateHidden = 0x40,
};

enum EHybridNotify
{
    NotifyRightButtonUp = 0,
    NotifyDoubleClick = 1,
    NotifyLinkClicked = 2,
    NotifyLinkRightClicked = 3,
    NotifyColumnResized = 4,
    NotifyComboSelChanged = 5,
    NotifyCurrentChanged = 6,
    NotifyButtonClicked = 7,
    NotifyLeftButtonUp = 8,
    NotifyMouseEnter = 9,
    NotifyMouseLeave = 10,
    NotifyEditKey = 11,
    NotifyCheckToggled = 12,
};

// Arrangement kinds (IItemArrangement::GetKind).
enum EArrangementKind
{
    ArrangeColumnRow = 1,
    ArrangeList = 2,
    ArrangeFlow = 3,
};

// Posted by the control to itself.
const UINT MsgHybridRelayout = 0x802A;       // wParam 0: RecalcLayout
const UINT MsgHybridEnsureVisible = 0x804A;  // wParam: IHybridItem*, AddRef'd by the sender
const UINT MsgHybridRepaint = 0x806A;        // wParam 0: drain the repaint queue
// To the parent window.
const UINT MsgHybridNotify = 0x80CA;         // sent; wParam EHybridNotify, lParam IHybridItem* or 0
const UINT MsgSelChanged = 0x8039;           // posted; wParam the id of the framed item pressed

const UINT_PTR TimerMouseLeave = 10000;
const UINT_PTR TimerAutoScroll = 10001;

// The markup's "no colour" value (%c).
const COLORREF HybridNoColor = 0xFEFEFE;

// Colours of edges and gradients.
const COLORREF HybridGrey = 0xA3A3A3;
const COLORREF HybridLightGrey = 0xC0C0C0;
const COLORREF HybridWhite = 0xFFFFFF;
