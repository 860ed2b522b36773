// The markup construction language: construct letters, % codes and the arguments they consume, defaults,
// the style and column-set constructs, and the rich-text printer.
#include <gtest/gtest.h>

#include "classlib/InterfaceArray.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"
#include "uikit/IItemArrangement.h"
#include "uikit/ITextStyle.h"
#include "uikit/ItemListener.h"
#include "uikit/support/HybridTestSupport.h"

namespace
{
// The texts of the root list's text rows, in order.
std::vector<std::string> RootTexts(CHybridCtrl& ctrl)
{
    std::vector<std::string> texts;
    IItemArrangement* root = nullptr;
    ctrl.GetRootArrangement(&root);
    CInterfaceArray children;
    root->GetChildren(children);
    root->Release();
    for (int i = 0; i < children.GetSize(); i++) {
        IHybridElement* e = nullptr;
        // Items without an element, such as containers, are passed over, so the result can be
        // shorter than the list of children.
        if (!children.Get<IHybridItem>(i)->GetElement(&e))
            continue;
        ITextElement* t = nullptr;
        // Asking for the text interface sorts out the text rows; elements that do not offer it are
        // left out.
        if (SUCCEEDED(e->QueryInterface(IID_ITextElement, reinterpret_cast<void**>(&t)))) {
            texts.push_back(t->GetText());
            t->Release();
        }
        e->Release();
    }
    return texts;
}

// Counts every direct child of the root list, including the containers that RootTexts leaves out.
int RootCount(CHybridCtrl& ctrl)
{
    IItemArrangement* root = nullptr;
    ctrl.GetRootArrangement(&root);
    CInterfaceArray children;
    root->GetChildren(children);
    root->Release();
    return children.GetSize();
}

class CCountingListener : public CItemListener
{
public:
    void STDMETHODCALLTYPE OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem) override
    {
        // The base class is called first so that its own handling of the attachment still takes
        // place; the counter is only an addition.
        CItemListener::OnAttach(pCtrl, pItem);
        attached++;
    }
    void STDMETHODCALLTYPE OnDetach() override
    {
        CItemListener::OnDetach();
        detached++;
    }
    int attached = 0;
    int detached = 0;
};
}

TEST(HybridMarkup, UnknownCodesConsumeNoArgument)
{
    CSpyParent spy;
    // If %q took an argument, the first row would show "second". The comma and %Z after the second
    // %t are passed over in the same way.
    PrintMarkup(&spy.Ctrl(), "T(%q%t)T(%t,%Z)", "first", "second");
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), RootTexts(spy.Ctrl()));
}

TEST(HybridMarkup, StringTableTextWinsOverTheGivenText)
{
    CSpyParent spy;
    // Both orders of the codes are tried, so the result cannot depend on which text happens to be
    // set last.
    PrintMarkup(&spy.Ctrl(), "T(%T%t)T(%t%T)", 100, "given", "given", 100);
    EXPECT_EQ((std::vector<std::string>{"Text from the string table", "Text from the string table"}),
              RootTexts(spy.Ctrl()));
}

TEST(HybridMarkup, NullTextIsEmpty)
{
    CSpyParent spy;
    ITextElement* t = nullptr;
    // The cast passes the null as the pointer type that %t reads from the variable arguments.
    PrintMarkup(&spy.Ctrl(), "T(%t%r)", static_cast<const char*>(nullptr), &t);
    ASSERT_TRUE(t);
    EXPECT_STREQ("", t->GetText());
    spy.Settle();
    EXPECT_GT(spy.Ctrl().GetContentHeight(), 0);   // an empty text still has the style's line height
    t->Release();
}

TEST(HybridMarkup, StyleBitsAreOredExceptTheCellField)
{
    struct Case
    {
        int bits;
        // Bits outside the cell field are added to the default of 0x10000, so 0x4 becomes 0x10004.
        // A value that brings its own cell bits, such as 0x20001 or 0x80000, replaces that default
        // instead of being combined with it.
        int expected;
    } cases[] = {{0x20001, 0x20001}, {0x4, 0x10004}, {0x1, 0x10001}, {0x80000, 0x80000}, {0, 0x10000}};
    for (const Case& k : cases) {
        CSpyParent spy;
        IHybridItem* item = nullptr;
        PrintMarkup(&spy.Ctrl(), "C(%S%C)", k.bits, &item);
        EXPECT_EQ(k.expected, item->GetStyle()) << std::hex << k.bits;
        item->Release();
    }
}

TEST(HybridMarkup, RowChildrenTakeTheRunningCountOrTheirGivenCell)
{
    CSpyParent spy;
    CColumnSet* set = nullptr;
    IHybridItem* row = nullptr;
    // "a" takes cell 0 and "b" is sent to cell 3. "b" still counts as the second child, so "c"
    // lands in cell 2 and cell 1 stays empty.
    PrintMarkup(&spy.Ctrl(), "H(%w,%w,%w,%w,%r)C(%h%C){T(%t)T(%n%t)T(%t)}", 10, 20, 30, 40, &set, &set, &row, "a", 3,
                "b", "c");
    EXPECT_EQ(4, set->GetCount());
    EXPECT_EQ(100, set->GetTotalWidth());
    IItemArrangement* cells = nullptr;
    ASSERT_TRUE(row->GetArrangement(&cells));
    const char* expected[] = {"a", nullptr, "c", "b"};
    for (int i = 0; i < 4; i++) {
        IHybridItem* cell = nullptr;
        // An empty cell yields false and no item, so there is nothing to release for it.
        bool has = cells->GetChildAt(i, &cell);
        EXPECT_EQ(expected[i] != nullptr, has) << i;
        if (!has)
            continue;
        IHybridElement* e = nullptr;
        cell->GetElement(&e);
        ITextElement* t = nullptr;
        e->QueryInterface(IID_ITextElement, reinterpret_cast<void**>(&t));
        EXPECT_STREQ(expected[i], t->GetText());
        t->Release();
        e->Release();
        cell->Release();
    }
    cells->Release();
    row->Release();
    set->Release();
}

TEST(HybridMarkup, ContainerBlockWithoutParametersAndListeners)
{
    CSpyParent spy;
    CCountingListener* l1 = new CCountingListener;
    CCountingListener* l2 = new CCountingListener;
    CCountingListener* l3 = new CCountingListener;
    IHybridItem* box = nullptr;
    // The container has a block but no parameter list, and the letter s likewise stands alone
    // without parentheses. Together they give five children, with the listeners on the middle
    // three.
    PrintMarkup(&spy.Ctrl(), "C{sC(%H)C(%H)C(%H)s}", l1, l2, l3);
    IItemArrangement* root = nullptr;
    spy.Ctrl().GetRootArrangement(&root);
    CInterfaceArray all;
    root->GetChildren(all);
    ASSERT_EQ(1, all.GetSize());
    box = all.Get<IHybridItem>(0);
    // The array keeps its own hold on the item, so the test takes a separate reference for the
    // later removal and release.
    box->AddRef();
    root->Release();
    IItemArrangement* list = nullptr;
    ASSERT_TRUE(box->GetArrangement(&list));
    CInterfaceArray kids;
    list->GetChildren(kids);
    ASSERT_EQ(5, kids.GetSize());
    // An item made by s reports that letter as its type, while a plain container reports 0.
    const char types[] = {'s', 0, 0, 0, 's'};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(types[i], kids.Get<IHybridItem>(i)->GetType()) << i;
        IItemListener* l = nullptr;
        EXPECT_EQ(i >= 1 && i <= 3, kids.Get<IHybridItem>(i)->GetListener(&l)) << i;
        if (l)
            l->Release();
    }
    EXPECT_EQ(1, l1->attached);
    kids.RemoveAll();
    list->Release();
    l1->AddRef();
    spy.Ctrl().RemoveItem(box);
    // The listener sits on a child of the removed box, so this shows that removing a parent also
    // detaches the listeners below it.
    EXPECT_EQ(1, l1->detached);
    l1->Release();
    box->Release();
    l1->Release();
    l2->Release();
    l3->Release();
}

TEST(HybridMarkup, StylesColumnSetsAndExistingItems)
{
    CSpyParent spy;
    CHybridCtrl& ctrl = spy.Ctrl();
    ITextStyle* style = nullptr;
    ICheckElement* check = nullptr;
    IHybridItem* box = nullptr;
    // The style takes colour, weight, size in percent and the address for the result, in that
    // order. No background is given, so the control's own is used.
    PrintMarkup(&ctrl, "S(%c%b%s%r)C(%C)", 0x0000FF, 700, 150, &style, &box);
    ASSERT_TRUE(style);
    EXPECT_EQ(0x0000FFu, style->GetTextColor());
    EXPECT_EQ(ctrl.GetBackgroundColor(), style->GetBackColor());
    LOGFONTA lf = {}, gui = {};
    ::GetObjectA(style->GetFont(), sizeof(lf), &lf);
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui);
    EXPECT_EQ(700, lf.lfWeight);
    // The size is relative to the default GUI font: 150 percent of its height, in integer
    // arithmetic.
    EXPECT_EQ(gui.lfHeight * 150 / 100, lf.lfHeight);
    // %p prints into the existing item; a style variable is read through its address.
    PrintMarkup(&ctrl, "C(%p){x(%t%s%r)}", &box, "Caption", &style, &check);
    ASSERT_TRUE(check);
    IItemArrangement* list = nullptr;
    ASSERT_TRUE(box->GetArrangement(&list));
    CInterfaceArray kids;
    list->GetChildren(kids);
    // The check element went into the existing box, so the box has one child and the root list
    // still has only the box.
    EXPECT_EQ(1, kids.GetSize());
    EXPECT_EQ(1, RootCount(ctrl));
    // The built-in styles: normal, bold 700, large at twice the height.
    LOGFONTA normal = {}, bold = {}, large = {};
    ::GetObjectA(ctrl.GetBuiltinStyle(1)->GetFont(), sizeof(normal), &normal);
    ::GetObjectA(ctrl.GetBuiltinStyle(2)->GetFont(), sizeof(bold), &bold);
    ::GetObjectA(ctrl.GetBuiltinStyle(3)->GetFont(), sizeof(large), &large);
    EXPECT_EQ(700, bold.lfWeight);
    EXPECT_EQ(normal.lfHeight * 2, large.lfHeight);
    EXPECT_EQ(0u, ctrl.GetBuiltinStyle(3)->GetTextColor());
    kids.RemoveAll();
    list->Release();
    check->Release();
    box->Release();
    style->Release();
}

TEST(HybridMarkup, ASecondPrintAppendsAndAnUnfinishedStringStops)
{
    CSpyParent spy;
    PrintMarkup(&spy.Ctrl(), "T(%t)", "one");
    // The second construct lacks its closing parenthesis, so "three" is never added, while "two",
    // which was complete by then, stays. The null markup on the next line adds nothing.
    PrintMarkup(&spy.Ctrl(), "T(%t)T(%t", "two", "three");
    PrintMarkup(&spy.Ctrl(), nullptr);
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), RootTexts(spy.Ctrl()));
}

TEST(HybridMarkup, RichTextMakesOneRowPerLineAndRun)
{
    CSpyParent spy;
    // The bold tags work in either letter case, and both a tag and a line end start a new row. The
    // i tags are not recognised and remain in the text as written.
    PrintRichText(&spy.Ctrl(), "plain <B>bold</b>\r\nagain <i>x</i>");
    EXPECT_EQ((std::vector<std::string>{"plain ", "bold", "again <i>x</i>"}), RootTexts(spy.Ctrl()));
    IItemArrangement* root = nullptr;
    spy.Ctrl().GetRootArrangement(&root);
    CInterfaceArray rows;
    root->GetChildren(rows);
    root->Release();
    for (int i = 0; i < rows.GetSize(); i++)
        EXPECT_TRUE(rows.Get<IHybridItem>(i)->GetStyle() & StyleMultiLine);
}
