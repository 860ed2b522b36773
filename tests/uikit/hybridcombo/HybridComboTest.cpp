// The combo element: its drop-down (rows, placement near the bottom of the work area, committing a row),
// the reopen guard with an injected clock, keys, and the integer helpers.
#include <gtest/gtest.h>

#include "uikit/ComboDropDown.h"
#include "uikit/ComboElement.h"
#include "uikit/DateElement.h"

#include <ctime>
#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"
#include "uikit/support/HybridTestSupport.h"

namespace
{
// The time in milliseconds as the combo sees it. It moves only when a test adds to it, so no test
// has to wait.
DWORD g_now = 100000;
DWORD FakeTick() { return g_now; }

// Gives back its reference at once, so the result is only borrowed: use it while the element is
// alive and do not release it.
IHybridItem* ItemOf(IHybridElement* e)
{
    IHybridItem* item = nullptr;
    e->GetItem(&item);
    item->Release();
    return item;
}

// Moves the item's rectangle from client to screen coordinates, so it can be compared with
// GetWindowRect of the drop-down.
RECT ScreenRect(CHybridCtrl& ctrl, IHybridItem* item)
{
    RECT rc = ItemRect(item);
    ctrl.ClientToScreen(&rc);
    return rc;
}
}

TEST(HybridCombo, NearTheBottomTheListOpensUpwardFifteenRowsHigh)
{
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Only 80 pixels remain down to the end of the work area, too few for 15 rows, so the list has
    // to open upward.
    CSpyParent spy(200, 60, 40, work.bottom - 80);
    CHybridCtrl& ctrl = spy.Ctrl();
    IComboElement* combo = nullptr;
    PrintMarkup(&ctrl, "c(%r%I)", &combo, 5);
    // Row i holds the text of i * 10, so index and value cannot be confused: index 4 is "40".
    for (int i = 0; i < 20; i++) {
        char text[16];
        snprintf(text, sizeof text, "%d", i * 10);
        combo->AddString(text);
    }
    combo->SetCurSel(2);
    spy.Settle();
    combo->ShowDropDown(true, false);
    CComboDropDown* dropDown = static_cast<CComboElement*>(combo)->GetDropDown();
    ASSERT_TRUE(dropDown);
    PumpPending();
    RECT popup, item = ScreenRect(ctrl, ItemOf(combo));
    dropDown->GetWindowRect(&popup);
    int row = dropDown->GetRowHeight();
    ASSERT_GT(row, 0);
    // 15 rows although there are 20 strings, plus 2 pixels. With rows 13 pixels high that is 197.
    EXPECT_EQ(15 * row + 2, popup.bottom - popup.top);
    EXPECT_EQ(item.top, popup.bottom);
    EXPECT_EQ(item.left, popup.left);
    EXPECT_EQ(item.right - item.left, popup.right - popup.left);
    {
        CCapture shot(dropDown->GetList());
        shot.Save("combo-list");
    }
    // A release on a row of the list commits it and closes the list.
    CHybridCtrl& list = dropDown->GetList();
    ::SendMessageA(list.m_hWnd, WM_MOUSEMOVE, 0, Point(10, row * 4 + 3));
    ::SendMessageA(list.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(10, row * 4 + 3));
    ::SendMessageA(list.m_hWnd, WM_LBUTTONUP, 0, Point(10, row * 4 + 3));
    // The mouse messages were at y = 4 * row + 3, three pixels into the fifth row, index 4.
    // Closing may need further messages, so they are pumped until it has happened.
    EXPECT_TRUE(PumpUntil([&] { return !static_cast<CComboElement*>(combo)->IsDroppedDown(); }));
    EXPECT_EQ(4, combo->GetCurSel());
    EXPECT_EQ(40, GetComboIntValue(combo));
    EXPECT_EQ(5, spy.LastId(NotifyComboSelChanged));
    // The pointer filled in by PrintMarkup carries a reference that the test has to give back.
    combo->Release();
}

TEST(HybridCombo, AClickThatClosedTheListDoesNotReopenItWithin333Ms)
{
    CComboElement::SetTickSource(FakeTick);
    CSpyParent spy(200, 100);
    CHybridCtrl& ctrl = spy.Ctrl();
    IComboElement* combo = nullptr;
    PrintMarkup(&ctrl, "c(%r)", &combo);
    combo->AddString("one");
    combo->AddString("two");
    spy.Settle();
    CComboElement* element = static_cast<CComboElement*>(combo);
    // Two forms of the same place: SetCursorPos needs screen coordinates, the mouse messages need
    // client ones.
    RECT item = ScreenRect(ctrl, ItemOf(combo));
    RECT client = ItemRect(ItemOf(combo));
    ::SetCursorPos((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    LPARAM at = Point((client.left + client.right) / 2, (client.top + client.bottom) / 2);
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONUP, 0, at);
    ASSERT_TRUE(element->IsDroppedDown());
    // The press on the combo takes the activation from the list first: it closes "by a click".
    combo->ShowDropDown(false, true);
    ASSERT_FALSE(element->IsDroppedDown());
    // 100 ms after the closing is within the 333, so this press must not open the list again.
    g_now += 100;
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONUP, 0, at);
    EXPECT_FALSE(element->IsDroppedDown());
    // Now 500 ms after the closing and 400 after the ignored press, so the limit has passed
    // whichever of the two it is counted from.
    g_now += 400;
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(element->IsDroppedDown());
    combo->ShowDropDown(false, false);
    PumpPending();
    combo->Release();
    // The tick source is static and would stay in place for later tests.
    CComboElement::SetTickSource(nullptr);
}

TEST(HybridCombo, KeysSelectAndAltOpens)
{
    CSpyParent spy(200, 100);
    CHybridCtrl& ctrl = spy.Ctrl();
    IComboElement* combo = nullptr;
    PrintMarkup(&ctrl, "c(%r)", &combo);
    // A leading space and trailing letters check how numbers are read: the three rows count as 7,
    // -3 and 12.
    for (const char* s : {" 7", "-3x", "12"})
        combo->AddString(s);
    spy.Settle();
    ctrl.SetFocus();
    ctrl.SetCurrentItem(ItemOf(combo), true);
    PressKey(ctrl, VK_DOWN);
    EXPECT_EQ(0, combo->GetCurSel());
    EXPECT_EQ(7, GetComboIntValue(combo));
    PressKey(ctrl, VK_DOWN);
    PressKey(ctrl, VK_DOWN);
    PressKey(ctrl, VK_DOWN);   // at the end: handled, nothing changes
    EXPECT_EQ(2, combo->GetCurSel());
    // Four presses, three changes: from no selection to 0, then 1, then 2. The press at the end of
    // the list must not notify.
    EXPECT_EQ(3, spy.Count(NotifyComboSelChanged));
    SelectComboIntValue(combo, -3);
    EXPECT_EQ(1, combo->GetCurSel());
    // Alt is set in the key state as well as in bit 29 of the posted message, so it is seen
    // whichever of the two the control reads. It is released below so that later tests do not
    // start with Alt held.
    SetKey(VK_MENU, true);
    ::PostMessageA(ctrl.m_hWnd, WM_SYSKEYDOWN, VK_DOWN, 1 | (1 << 29));
    PumpPending();
    SetKey(VK_MENU, false);
    CComboElement* element = static_cast<CComboElement*>(combo);
    EXPECT_TRUE(element->IsDroppedDown());
    combo->ShowDropDown(false, false);
    combo->ResetContent();
    EXPECT_EQ(-1, combo->GetCurSel());
    // 0 is also what an empty combo gives, so GetCurSel is needed to tell it from a row that reads
    // "0".
    EXPECT_EQ(0, GetComboIntValue(combo));
    combo->Release();
}

TEST(HybridDate, FieldsShowTheDateAndInvalidDatesAreRefused)
{
    CSpyParent spy(240, 100);
    IDateElement* date = nullptr;
    PrintMarkup(&spy.Ctrl(), "d(%r)", &date);
    spy.Settle();
    CDateElement* element = static_cast<CDateElement*>(date);
    ASSERT_TRUE(element->GetMonthCombo());
    EXPECT_EQ(12, element->GetMonthCombo()->GetCount());
    EXPECT_STREQ("jan", element->GetMonthCombo()->GetString(0));
    EXPECT_STREQ("dec", element->GetMonthCombo()->GetString(11));
    EXPECT_EQ(0, date->GetTime());

    struct tm when = {};
    when.tm_mday = 14;
    when.tm_mon = 6;
    when.tm_year = 2005 - 1900;
    // -1 lets mktime work out whether summer time applies; a fixed 0 would shift a July date by an
    // hour in many time zones.
    when.tm_isdst = -1;
    long t = static_cast<long>(mktime(&when));
    date->SetTime(t);
    EXPECT_STREQ("14", element->GetDayEdit()->GetText());
    EXPECT_EQ(6, element->GetMonthCombo()->GetCurSel());
    EXPECT_STREQ("2005", element->GetYearEdit()->GetText());
    // The round trip is exact because the time given is local midnight, and the fields hold only
    // day, month and year.
    EXPECT_EQ(t, date->GetTime());

    // 31 February rolls into March.
    element->GetDayEdit()->SetText("31");
    // Index 1 is February, which has 28 days in 2003, so day 31 becomes 3 March.
    element->GetMonthCombo()->SetCurSel(1);
    element->GetYearEdit()->SetText("2003");
    time_t got = static_cast<time_t>(date->GetTime());
    // localtime returns a buffer that later calls overwrite, so its fields are checked before
    // GetTime runs again.
    struct tm* local = localtime(&got);
    EXPECT_EQ(3, local->tm_mday);
    EXPECT_EQ(2, local->tm_mon);
    EXPECT_EQ(103, local->tm_year);
    EXPECT_EQ(0, local->tm_hour);
    long march = date->GetTime();

    struct Refused
    {
        const char* day;
        const char* year;
    } refused[] = {{"5", "1969"}, {"0", "2004"}, {"32", "2004"}, {"x", "2004"}, {"31", "2038"}, {"1", "2039"}};
    // December has 31 days, so "31" with 2038 is refused for its year alone: a signed 32-bit time
    // ends in January 2038.
    element->GetMonthCombo()->SetCurSel(11);
    for (const Refused& r : refused) {
        element->GetDayEdit()->SetText(r.day);
        element->GetYearEdit()->SetText(r.year);
        // A refused date gives the last accepted time again, not 0. Days 0 and 32 are refused,
        // while 31 in a shorter month rolled over above.
        EXPECT_EQ(march, date->GetTime()) << r.day << "." << r.year;
    }
    date->Release();
}
