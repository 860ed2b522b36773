// The File categories and Filters pages and their dialogs, hosted as the options dialog hosts them and
// driven by clicks: a category removal that reaches the filters and, after OK, the registry; a refused
// removal; the reset; the name rules of both dialogs; the last filter that stays; a dragged order; the
// unapplied categories offered by the filter dialog; the leave check with a folder that cannot be made.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "OptionPagesTestSupport.h"
#include "classlib/CheckListBox.h"
#include "classlib/ListCtrl.h"
#include "core/Settings.h"
#include "engine/DownloadStatus.h"
#include "resources/resource.h"
#include "ui/CategoriesOptionsPage.h"
#include "ui/FiltersOptionsPage.h"
#include "ui/OptionsDlg.h"
#include "ui/ShellExplore.h"

using namespace optpage_test;

namespace {

// FromHandle may give a wrapper that is not a CListCtrl. The cast is then null and the text comes
// back empty, so the comparison in the test fails without a crash.
std::string ListText(HWND hList, int item, int column)
{
    auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(hList));
    return list ? list->GetItemText(item, column).GetString() : std::string();
}

// Reads the records the page is editing, not the stored ones. Set against GetCategoryCount, this
// shows what has been changed but not yet applied.
std::vector<std::string> CategoryNames(CCategoriesOptionsPage* page)
{
    std::vector<std::string> names;
    for (int i = 0; i < page->GetItemCount(); ++i)
        names.push_back(page->GetItemRecord(i)->m_csName.GetString());
    return names;
}

std::vector<std::string> FilterNames(CFiltersOptionsPage* page)
{
    std::vector<std::string> names;
    for (int i = 0; i < page->GetItemCount(); ++i)
        names.push_back(page->GetItemFilter(i)->m_csName.GetString());
    return names;
}

// Reads a copy of the settings in memory. It tells something about the registry only when
// ReloadSettings has run since the last change.
std::vector<std::string> StoredFilterNames()
{
    CViewFilterArray filters;
    CopyFilters(filters);
    std::vector<std::string> names;
    for (int i = 0; i < filters.GetSize(); ++i)
        names.push_back(filters[i]->m_csName.GetString());
    return names;
}

std::vector<DWORD> Values(const CViewFilter& filter)
{
    std::vector<DWORD> values;
    for (int i = 0; i < filter.m_aValues.GetSize(); ++i)
        values.push_back(filter.m_aValues[i]);
    return values;
}

// The filter is made with new and never deleted here. The tests add each one to a
// CViewFilterArray, directly or through StoreFilters.
CViewFilter* MakeFilter(const char* name, int type, std::vector<DWORD> values)
{
    CViewFilter* filter = new CViewFilter(name, type);
    for (DWORD v : values)
        filter->m_aValues.Add(v);
    return filter;
}

// A step that fills the Category Properties dialog and presses OK.
UserStep AddCategoryStep(const std::string& name, const std::string& folder, const std::string& extensions = "")
{
    // The strings are captured by value, so the step does not depend on how long the caller's
    // arguments live. It returns false until the dialog is up and true once OK has been clicked.
    return [name, folder, extensions](HWND dlg) {
        if (!FindDialog("Category Properties"))
            return false;
        SetItemText(dlg, IDC_CATEGORYDLG_NAME, name.c_str());
        SetItemText(dlg, IDC_CATEGORYDLG_FOLDER, folder.c_str());
        SetItemText(dlg, IDC_CATEGORYDLG_EXTENSIONS, extensions.c_str());
        Click(dlg, IDOK);
        return true;
    };
}

// Every message box answered with its first button, its text recorded.
UserStep RecordMessages(std::vector<std::string>* seen, int button)
{
    // Returns false even after answering, so the step is never used up and one of them can collect
    // several boxes in a row. For the same reason its callers pass their own timeout and do not
    // compare the number of steps left with 0. The answer is posted, so the box handles it after
    // the step has returned.
    return [seen, button](HWND top) {
        if (top && !MessageText(top).empty()) {
            seen->push_back(MessageText(top));
            ::PostMessageA(top, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        }
        return false;
    };
}

class CategoryFilterPagesTest : public ::testing::Test
{
protected:
    // The settings must be moved to the test key before any test stores something, so the root is
    // made first.
    void SetUp() override
    {
        m_root.reset(new CSettingsRoot());
        m_folder = ScratchFolder("categories");
    }
    // The dialog has to go before the settings it works on: destroying m_root resets the settings
    // and deletes the test key.
    void TearDown() override
    {
        m_host.reset();
        m_root.reset();
    }

    std::string Folder(const char* name)
    {
        // The name is appended without a separator, so m_folder must already end with one. The
        // result of the creation is not checked, which lets a folder that already exists pass.
        std::string folder = m_folder + name;
        ::CreateDirectoryA(folder.c_str(), nullptr);
        return folder;
    }

    // Three categories (Music 0, Video 1, Docs 2) and four filters, stored and loaded back from the
    // registry.
    void StoreThreeCategories()
    {
        std::vector<CDownloadCategory> categories = {
            CDownloadCategory("Music", Folder("Music").c_str(), "mp3 wav"),
            CDownloadCategory("Video", Folder("Video").c_str(), "avi"),
            CDownloadCategory("Docs", Folder("Docs").c_str(), "pdf,doc"),
        };
        // A failed ASSERT in a helper ends only the helper. The test that called it goes on and
        // then fails at its own checks.
        ASSERT_TRUE(SetCategories(categories));
        // For ViewFilterCategories the values are category positions, so {1, 2} means Video and
        // Docs. For ViewFilterStatus they are status codes, which must stay as they are when
        // categories move.
        CViewFilterArray filters;
        filters.Add(MakeFilter("All", ViewFilterAll, {}));
        filters.Add(MakeFilter("OnlyVideo", ViewFilterCategories, {1}));
        filters.Add(MakeFilter("VideoDocs", ViewFilterCategories, {1, 2}));
        filters.Add(MakeFilter("Failed", ViewFilterStatus, {StatusFailed}));
        ASSERT_TRUE(SetFilters(filters));
        ReloadSettings();
    }

    // The filters stored and loaded back from the registry.
    void StoreFilters(std::vector<CViewFilter*> list)
    {
        CViewFilterArray filters;
        for (CViewFilter* filter : list)
            filters.Add(filter);
        ASSERT_TRUE(SetFilters(filters));
        ReloadSettings();
    }

    // The session is made at the first call and reused, so two pages shown in one test belong to
    // the same dialog. Settings a page should start from must be stored before that first call. On
    // failure the EXPECTs only record it and the pointer may be null, hence the ASSERT_TRUE after
    // each call.
    template <class T>
    T* Show(int index)
    {
        if (!m_host)
            m_host.reset(new COptionsSession());
        EXPECT_TRUE(m_host->ShowPage(index));
        T* page = PageOf<T>(*m_host, index);
        EXPECT_TRUE(page && PumpUntil([&] { return page->IsInitialised() != FALSE; }));
        return page;
    }

    // Members are destroyed in reverse order, so m_host also goes before m_root without TearDown.
    // Keep this order.
    std::unique_ptr<CSettingsRoot> m_root;
    std::unique_ptr<COptionsSession> m_host;
    std::string m_folder;
};

TEST_F(CategoryFilterPagesTest, RemovingALinkedCategoryReachesTheFiltersAndAfterOkTheRegistry)
{
    StoreThreeCategories();
    auto* categories = Show<CCategoriesOptionsPage>(OptionsPageCategories);
    ASSERT_TRUE(categories);
    HWND list = ::GetDlgItem(*categories, IDC_CATPAGE_LIST);
    EXPECT_EQ("Video", ListText(list, 1, 0));
    EXPECT_EQ("avi", ListText(list, 1, 1));
    EXPECT_EQ("pdf,doc", ListText(list, 2, 1));
    EXPECT_FALSE(IsEnabled(*categories, IDC_CONTENTLIST_REMOVE));
    // The Filters page does not exist yet, which proves that the page found further down was made
    // by the removal and not by showing it.
    ASSERT_EQ(nullptr, m_host->Existing(OptionsPageFilters));

    // Row 1 is Video, the one value of OnlyVideo and one of the two values of VideoDocs, so both
    // outcomes for a linked filter are covered.
    SelectRow(list, 1);
    std::string asked;
    EXPECT_EQ(0, ClickAnswered(*categories, IDC_CONTENTLIST_REMOVE,
                               {AnswerMessage("There is one or more filters linked with this category.", IDYES, &asked)}));
    EXPECT_EQ("There is one or more filters linked with this category.\nThey will also be removed. Do you want to "
              "proceed?", asked);

    EXPECT_EQ((std::vector<std::string>{"Music", "Docs"}), CategoryNames(categories));
    // Docs has moved up from row 2 to row 1 and takes over the selection and the focus, so the
    // buttons keep a row to work on.
    EXPECT_EQ(1, NextRow(list, LVNI_SELECTED));
    EXPECT_EQ(1, NextRow(list, LVNI_FOCUSED));
    EXPECT_TRUE(categories->IsModified());
    // The Filters page was made by that removal, never shown, and still counts as changed.
    auto* filters = dynamic_cast<CFiltersOptionsPage*>(m_host->Existing(OptionsPageFilters));
    ASSERT_TRUE(filters);
    EXPECT_FALSE(filters->IsWindowVisible());
    EXPECT_TRUE(filters->IsModified());
    EXPECT_EQ((std::vector<std::string>{"All", "VideoDocs", "Failed"}), FilterNames(filters));
    // VideoDocs held {1, 2}. The 1 is dropped with Video, and the 2 becomes 1 because Docs now
    // stands at position 1. Without that shift the filter would point past the end of the two
    // categories left. OnlyVideo had nothing left and is gone.
    EXPECT_EQ((std::vector<DWORD>{1}), Values(*filters->GetItemFilter(1)));
    // Nothing is stored before OK.
    EXPECT_EQ(3, GetCategoryCount());
    EXPECT_EQ(4u, StoredFilterNames().size());

    ClickNow(*m_host, IDOK);
    EXPECT_EQ(nullptr, COptionsDlg::GetInstance());
    // Drops what is in memory, so the checks below see only what went through the registry.
    ReloadSettings();
    ASSERT_EQ(2, GetCategoryCount());
    EXPECT_STREQ("Music", GetCategory(0).m_csName);
    EXPECT_STREQ("Docs", GetCategory(1).m_csName);
    EXPECT_STREQ("pdf,doc", GetCategory(1).m_csExtList);
    EXPECT_EQ((std::vector<std::string>{"All", "VideoDocs", "Failed"}), StoredFilterNames());
    CViewFilterArray stored;
    CopyFilters(stored);
    EXPECT_EQ((std::vector<DWORD>{1}), Values(*stored[1]));
    // The status code must come through unchanged: only category filters are renumbered.
    EXPECT_EQ((std::vector<DWORD>{StatusFailed}), Values(*stored[2]));
}

TEST_F(CategoryFilterPagesTest, AnsweringNoLeavesTheCategoryAndTheFilters)
{
    StoreThreeCategories();
    auto* categories = Show<CCategoriesOptionsPage>(OptionsPageCategories);
    ASSERT_TRUE(categories);
    // Row 2 is Docs, used by VideoDocs alone. One link is enough to bring up the question.
    SelectRow(::GetDlgItem(*categories, IDC_CATPAGE_LIST), 2);
    EXPECT_EQ(0, ClickAnswered(*categories, IDC_CONTENTLIST_REMOVE,
                               {AnswerMessage("There is one or more filters linked", IDNO)}));
    EXPECT_EQ((std::vector<std::string>{"Music", "Video", "Docs"}), CategoryNames(categories));
    EXPECT_FALSE(categories->IsModified());
    // Asking the question is enough to make the Filters page, even when the answer is No. The page
    // must then be unmodified, or the next OK would count it as changed.
    auto* filters = dynamic_cast<CFiltersOptionsPage*>(m_host->Existing(OptionsPageFilters));
    ASSERT_TRUE(filters);
    EXPECT_FALSE(filters->IsModified());
    EXPECT_EQ((std::vector<std::string>{"All", "OnlyVideo", "VideoDocs", "Failed"}), FilterNames(filters));
    EXPECT_EQ((std::vector<DWORD>{1, 2}), Values(*filters->GetItemFilter(2)));
}

TEST_F(CategoryFilterPagesTest, RemovingTheLastCategoryOfTheOnlyFilterLeavesAFilterThatShowsAll)
{
    ASSERT_TRUE(SetCategories({CDownloadCategory("Music", Folder("Music").c_str(), "mp3")}));
    // The filter's one value is position 0, the category about to go. Dropping the filter as usual
    // would leave the list empty.
    StoreFilters({MakeFilter("Tunes", ViewFilterCategories, {0})});
    auto* categories = Show<CCategoriesOptionsPage>(OptionsPageCategories);
    ASSERT_TRUE(categories);
    SelectRow(::GetDlgItem(*categories, IDC_CATPAGE_LIST), 0);
    EXPECT_EQ(0, ClickAnswered(*categories, IDC_CONTENTLIST_REMOVE, {AnswerMessage("There is one or more", IDYES)}));
    auto* page = dynamic_cast<CFiltersOptionsPage*>(m_host->Existing(OptionsPageFilters));
    ASSERT_TRUE(page);
    ASSERT_EQ(1, page->GetItemCount());
    // One filter has to remain, so instead of being left with no category it ends up with the type
    // that shows everything.
    EXPECT_EQ(ViewFilterAll, page->GetItemFilter(0)->m_iType);
    ASSERT_TRUE(m_host->ApplyAll());
    ReloadSettings();
    // An empty category list must load back as empty and must not be replaced by the default
    // categories.
    EXPECT_EQ(0, GetCategoryCount());
    ASSERT_EQ(1u, StoredFilterNames().size());
}

TEST_F(CategoryFilterPagesTest, ResetWithoutLinkedFiltersAsksNothingAndSaysTheOldOnesWent)
{
    ASSERT_TRUE(SetCategories({CDownloadCategory("Mine", Folder("Mine").c_str(), "xyz")}));
    CViewFilterArray filters;
    filters.Add(MakeFilter("All", ViewFilterAll, {}));
    ASSERT_TRUE(SetFilters(filters));
    // The default categories get their folders from the default download folder, so it is set
    // before the reset. The loop below builds the expected folders from the same m_folder.
    SetDefDownloadFolder(m_folder.c_str());
    ReloadSettings();
    auto* categories = Show<CCategoriesOptionsPage>(OptionsPageCategories);
    ASSERT_TRUE(categories);
    std::vector<std::string> seen;
    // Every box is recorded, whatever its text. A single entry therefore shows that the notice
    // came and that no question about linked filters came before it.
    ClickAnswered(*categories, IDC_CONTENTLIST_RESET, {RecordMessages(&seen, IDOK)}, 4000);
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("Since you reset the file categories, the old ones were removed.\nTherefore filters linked to them "
              "were removed as well.\nTo restore them go to the filters page and select \"Reset\".", seen[0]);
    ASSERT_EQ(GetDefaultCategoryCount(), categories->GetItemCount());
    for (int i = 0; i < GetDefaultCategoryCount(); ++i)
        EXPECT_STREQ(MakeDefaultCategory(i, m_folder.c_str()).m_csFolder, categories->GetItemRecord(i)->m_csFolder);
    EXPECT_TRUE(categories->IsModified());
    SaveShot(*m_host, "categories-page");
}

TEST_F(CategoryFilterPagesTest, TheNameRulesOfTheTwoDialogsDifferByTheUnderscore)
{
    SetCategories({});
    ReloadSettings();
    std::vector<std::string> explored;
    // The handler is a plain function pointer, so the lambda cannot capture anything. The static
    // pointer carries the local vector into it and is set before the handler is installed.
    static std::vector<std::string>* s_explored = nullptr;
    s_explored = &explored;
    PFN_SHELLEXPLORE old = SetShellExploreHandler([](HWND, const char* folder) {
        s_explored->push_back(folder);
        return TRUE;
    });
    const std::string folder = Folder("Named");
    auto* categories = Show<CCategoriesOptionsPage>(OptionsPageCategories);
    ASSERT_TRUE(categories);
    std::string refused;
    // The click returns only after the dialog has closed, so the steps have to take it all the
    // way: fill in, take the shot, press OK, answer the refusal, cancel.
    int left = ClickAnswered(*categories, IDC_CONTENTLIST_ADD, {
        [&](HWND dlg) {
            if (!FindDialog("Category Properties"))
                return false;
            SetItemText(dlg, IDC_CATEGORYDLG_NAME, "My cat_9");
            SetItemText(dlg, IDC_CATEGORYDLG_FOLDER, folder.c_str());
            SetItemText(dlg, IDC_CATEGORYDLG_EXTENSIONS, "ZZQ");
            ClickNow(dlg, IDC_CATEGORYDLG_EXPLORE);
            return true;
        },
        ShotStep("Category Properties", "category-dialog"),
        [&](HWND dlg) {
            if (!FindDialog("Category Properties"))
                return false;
            // OK has a step of its own so that the shot before it shows the dialog filled in.
            Click(dlg, IDOK);
            return true;
        },
        AnswerMessage("Incorrect symbol", IDOK, &refused),
        [&](HWND dlg) {
            if (!FindDialog("Category Properties"))
                return false;
            // A refused name leaves the dialog open. Without this Cancel the click on Add would
            // have no end.
            Click(dlg, IDCANCEL);
            return true;
        }});
    SetShellExploreHandler(old);
    EXPECT_EQ(0, left);
    EXPECT_EQ("Incorrect symbol '_' is encountered in the category name.\nOnly symbols in ranges A-Z, a-z, 0-9 and "
              "spacebar\nare accepted.", refused);
    // One entry, equal to the text of the folder field: the button opens what has been typed,
    // before anything is accepted.
    EXPECT_EQ((std::vector<std::string>{folder}), explored);
    EXPECT_EQ(0, categories->GetItemCount());
    EXPECT_FALSE(categories->IsModified());

    // The categories were left unmodified, so switching to the Filters page asks nothing and needs
    // no step.
    auto* filters = Show<CFiltersOptionsPage>(OptionsPageFilters);
    ASSERT_TRUE(filters);
    const int before = filters->GetItemCount();
    left = ClickAnswered(*filters, IDC_CONTENTLIST_ADD, {
        [&](HWND dlg) {
            if (!FindDialog("Filter Properties"))
                return false;
            // The same name that the category dialog has just refused. Here it is accepted at the
            // first OK, so one step is enough.
            SetItemText(dlg, IDC_FILTERDLG_NAME, "My cat_9");
            Click(dlg, IDOK);
            return true;
        }});
    EXPECT_EQ(0, left);
    ASSERT_EQ(before + 1, filters->GetItemCount());
    EXPECT_STREQ("My cat_9", filters->GetItemFilter(before)->m_csName);
    // No type was chosen in the dialog, so this is the type a new filter starts with. The filter
    // is appended, which puts it at the old count.
    EXPECT_EQ(ViewFilterAll, filters->GetItemFilter(before)->m_iType);
    EXPECT_TRUE(filters->IsModified());
}

TEST_F(CategoryFilterPagesTest, TheCategoryDialogRefusesAMissingFolderAndAnEmptyName)
{
    SetCategories({});
    ReloadSettings();
    auto* categories = Show<CCategoriesOptionsPage>(OptionsPageCategories);
    ASSERT_TRUE(categories);
    const std::string folder = Folder("Good");
    // Each case has one fault and is otherwise valid, so the message can come from that fault
    // alone. The first folder is joined by hand because Folder() would create it.
    const struct { const char* name; std::string folder; const char* message; } cases[] = {
        {"Fine", m_folder + "Missing", "Enter correct category folder."},
        {"", folder, "Category name cannot be empty."},
    };
    for (const auto& c : cases) {
        std::string seen;
        // The first step enters the bad value, the second takes the message, and the third
        // corrects the dialog that is still open. Each round thus ends with one added category.
        int left = ClickAnswered(*categories, IDC_CONTENTLIST_ADD, {
            [&](HWND dlg) {
                if (!FindDialog("Category Properties"))
                    return false;
                SetItemText(dlg, IDC_CATEGORYDLG_NAME, c.name);
                SetItemText(dlg, IDC_CATEGORYDLG_FOLDER, c.folder.c_str());
                Click(dlg, IDOK);
                return true;
            },
            AnswerMessage(c.message, IDOK, &seen),
            [&](HWND dlg) {
                if (!FindDialog("Category Properties"))
                    return false;
                SetItemText(dlg, IDC_CATEGORYDLG_NAME, "Fine 2");
                SetItemText(dlg, IDC_CATEGORYDLG_FOLDER, folder.c_str());
                SetItemText(dlg, IDC_CATEGORYDLG_EXTENSIONS, "AbC,def");
                Click(dlg, IDOK);
                return true;
            }});
        EXPECT_EQ(0, left) << c.message;
        EXPECT_EQ(c.message, seen);
    }
    // Two rounds added two categories with the same name and folder, so duplicates are accepted.
    // Index 1 is the one from the second round.
    ASSERT_EQ(2, categories->GetItemCount());
    EXPECT_STREQ("Fine 2", categories->GetItemRecord(1)->m_csName);
    // The extensions were typed as "AbC,def" and are kept in lower case.
    EXPECT_STREQ("abc,def", categories->GetItemRecord(1)->m_csExtList);
    // The number is still -1 because the category has been added on the page but not stored.
    EXPECT_EQ(-1, categories->GetItemRecord(1)->m_iNum);
    EXPECT_TRUE(categories->IsModified());
}

TEST_F(CategoryFilterPagesTest, NoCategoryCanBeAddedPastTheLastPositionThatLoadsBack)
{
    std::vector<CDownloadCategory> many;
    const std::string folder = Folder("Many");
    // The bound is inclusive: kMaxCategoryNum is the highest position, so the list is full with
    // kMaxCategoryNum + 1 entries.
    for (int i = 0; i <= kMaxCategoryNum; ++i)
        many.push_back(CDownloadCategory(("Cat " + std::to_string(i)).c_str(), folder.c_str(), ""));
    ASSERT_TRUE(SetCategories(many));
    ReloadSettings();
    ASSERT_EQ(kMaxCategoryNum + 1, GetCategoryCount());
    auto* categories = Show<CCategoriesOptionsPage>(OptionsPageCategories);
    ASSERT_TRUE(categories);
    EXPECT_FALSE(IsEnabled(*categories, IDC_CONTENTLIST_ADD));
    HWND list = ::GetDlgItem(*categories, IDC_CATPAGE_LIST);
    SelectRow(list, 3);
    // The default filters made at the first start have one per category.
    EXPECT_EQ(0, ClickAnswered(*categories, IDC_CONTENTLIST_REMOVE, {AnswerMessage("There is one or more", IDYES)}));
    // One entry below the full count is enough to enable Add again, at once and without applying.
    EXPECT_EQ(kMaxCategoryNum, categories->GetItemCount());
    EXPECT_TRUE(IsEnabled(*categories, IDC_CONTENTLIST_ADD));
}

TEST_F(CategoryFilterPagesTest, TheOnlyFilterCannotBeRemoved)
{
    StoreFilters({MakeFilter("All", ViewFilterAll, {})});
    auto* page = Show<CFiltersOptionsPage>(OptionsPageFilters);
    ASSERT_TRUE(page);
    std::string seen;
    // Remove can be clicked although only one filter is left. The refusal is a message and not a
    // disabled button.
    EXPECT_EQ(0, ClickAnswered(*page, IDC_CONTENTLIST_REMOVE, {AnswerMessage("All filters cannot", IDOK, &seen)}));
    EXPECT_EQ("All filters cannot be removed. There must always be at least one filter.", seen);
    EXPECT_EQ(1, page->GetItemCount());
    EXPECT_FALSE(page->IsModified());
}

TEST_F(CategoryFilterPagesTest, AFilterDraggedToTheTopIsStoredFirst)
{
    StoreFilters({MakeFilter("All", ViewFilterAll, {}),
                  MakeFilter("Paused", ViewFilterStatus, {StatusPaused}),
                  MakeFilter("Done", ViewFilterStatus, {StatusFinished})});
    auto* page = Show<CFiltersOptionsPage>(OptionsPageFilters);
    ASSERT_TRUE(page);
    HWND list = ::GetDlgItem(*page, IDC_FILTERPAGE_LIST);
    RECT item2, item0;
    ::SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item2));
    ::SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item0));
    // The drag starts in the middle of the third item and ends one pixel below the top edge of the
    // first, so the drop falls in front of it.
    const int x = 20, from = (item2.top + item2.bottom) / 2, to = item0.top + 1;
    ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, from));
    // Moves up in steps of 3 pixels and may stop short of the target: from 50 to 1 the last step
    // is at 2. The separate move after the loop brings the pointer to the exact spot before the
    // release.
    for (int y = from; y >= to; y -= 3)
        ::SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, to));
    ::SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(x, to));
    // Waits with messages running, since the page need not have taken over the new order by the
    // time the release returns.
    EXPECT_TRUE(PumpUntil([&] { return page->IsModified() != FALSE; }, 5000));
    EXPECT_EQ((std::vector<std::string>{"Done", "All", "Paused"}), FilterNames(page));
    // The selection goes with the dragged filter to its new place.
    EXPECT_EQ(0, ::SendMessageA(list, LB_GETCURSEL, 0, 0));

    ASSERT_TRUE(m_host->ApplyAll());
    ReloadSettings();
    EXPECT_EQ((std::vector<std::string>{"Done", "All", "Paused"}), StoredFilterNames());
    SaveShot(*m_host, "filters-page");
}

TEST_F(CategoryFilterPagesTest, AReleaseOutsideTheListOrOnTheSamePlaceMovesNothing)
{
    StoreFilters({MakeFilter("All", ViewFilterAll, {}),
                  MakeFilter("Paused", ViewFilterStatus, {StatusPaused})});
    auto* page = Show<CFiltersOptionsPage>(OptionsPageFilters);
    ASSERT_TRUE(page);
    HWND list = ::GetDlgItem(*page, IDC_FILTERPAGE_LIST);
    RECT item1, client;
    ::SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item1));
    ::GetClientRect(list, &client);
    const int y = (item1.top + item1.bottom) / 2;
    // One release is 40 pixels below the client area, the other is one pixel from the start, on
    // the same item. With y = 24 and a bottom of 100 the ends are 140 and 25. The first drag
    // passes through 44, because 120 > 24, and the second goes out to 34 and comes back.
    const int ends[] = {static_cast<int>(client.bottom) + 40, y + 1};
    for (int end : ends) {
        ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, y));
        ::SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, end - 20 > y ? y + 20 : y + 10));
        ::SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, end));
        ::SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(20, end));
        // The condition never holds, so this runs messages for the full 200 ms and gives a late
        // move the chance to show itself.
        PumpUntil([] { return false; }, 200);
        EXPECT_EQ((std::vector<std::string>{"All", "Paused"}), FilterNames(page)) << end;
    }
    EXPECT_FALSE(page->IsModified());
}

TEST_F(CategoryFilterPagesTest, TheFilterDialogOffersTheCategoriesOfTheCategoriesPage)
{
    ASSERT_TRUE(SetCategories({CDownloadCategory("Music", Folder("Music").c_str(), "mp3"),
                               CDownloadCategory("Video", Folder("Video").c_str(), "avi")}));
    ReloadSettings();
    const std::string extra = Folder("Extra");
    auto* categories = Show<CCategoriesOptionsPage>(OptionsPageCategories);
    ASSERT_TRUE(categories);
    EXPECT_EQ(0, ClickAnswered(*categories, IDC_CONTENTLIST_ADD, {AddCategoryStep("Extra", extra)}));
    ASSERT_EQ(3, categories->GetItemCount());
    // The new category exists only on the page so far; the stored count is still 2.
    EXPECT_EQ(2, GetCategoryCount());

    // Leaving the changed page applies it.
    BOOL switched = FALSE;
    EXPECT_EQ(0, RunAnswered([&] { switched = m_host->ShowPage(OptionsPageFilters); },
                             {AnswerMessage("You have some changes", IDYES)}));
    EXPECT_TRUE(switched);
    EXPECT_EQ(3, GetCategoryCount());
    auto* filters = Show<CFiltersOptionsPage>(OptionsPageFilters);
    ASSERT_TRUE(filters);
    std::vector<std::string> offered;
    std::vector<DWORD> data;
    int statusItems = 0;
    bool enabledForAll = true;
    const int before = filters->GetItemCount();
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is sent by hand. Without it the
    // dialog would not learn of the new type and the values would stay as they were. The type is
    // also used as the index, so the order in the combo box must match the type constants.
    auto choose = [](HWND dlg, int type) {
        ::SendMessageA(::GetDlgItem(dlg, IDC_FILTERDLG_TYPE), CB_SETCURSEL, type, 0);
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_FILTERDLG_TYPE, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dlg, IDC_FILTERDLG_TYPE)));
    };
    int left = ClickAnswered(*filters, IDC_CONTENTLIST_ADD, {
        [&](HWND dlg) {
            if (!FindDialog("Filter Properties"))
                return false;
            HWND values = ::GetDlgItem(dlg, IDC_FILTERDLG_VALUES);
            // A new filter starts with the type that shows all, which has no values to pick, so
            // the list must be disabled at this point.
            enabledForAll = ::IsWindowEnabled(values) != FALSE;
            choose(dlg, ViewFilterStatus);
            statusItems = static_cast<int>(::SendMessageA(values, LB_GETCOUNT, 0, 0));
            return true;
        },
        ShotStep("Filter Properties", "filter-dialog-status"),
        [&](HWND dlg) {
            if (!FindDialog("Filter Properties"))
                return false;
            choose(dlg, ViewFilterCategories);
            HWND values = ::GetDlgItem(dlg, IDC_FILTERDLG_VALUES);
            for (int i = 0; i < ::SendMessageA(values, LB_GETCOUNT, 0, 0); ++i) {
                // LB_GETTEXT takes no buffer size, so the buffer has to be larger than any name
                // offered. The names in this test are short.
                char text[256] = "";
                ::SendMessageA(values, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                offered.push_back(text);
                data.push_back(static_cast<DWORD>(::SendMessageA(values, LB_GETITEMDATA, i, 0)));
            }
            // A click on the check box of the third item, then on the first item's box twice.
            RECT rc;
            ::SendMessageA(values, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rc));
            ::SendMessageA(values, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.left + 6, (rc.top + rc.bottom) / 2));
            ::SendMessageA(values, WM_LBUTTONUP, 0, MAKELPARAM(rc.left + 6, (rc.top + rc.bottom) / 2));
            ::SendMessageA(values, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc));
            // The second click undoes the first and leaves the first box unchecked. Only the third
            // item, with position 2, may then end up in the filter.
            for (int i = 0; i < 2; ++i) {
                ::SendMessageA(values, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.left + 6, (rc.top + rc.bottom) / 2));
                ::SendMessageA(values, WM_LBUTTONUP, 0, MAKELPARAM(rc.left + 6, (rc.top + rc.bottom) / 2));
            }
            SetItemText(dlg, IDC_FILTERDLG_NAME, "Extra only");
            return true;
        },
        ShotStep("Filter Properties", "filter-dialog-categories"),
        [&](HWND dlg) {
            if (!FindDialog("Filter Properties"))
                return false;
            Click(dlg, IDOK);
            return true;
        }});
    EXPECT_EQ(0, left);
    EXPECT_FALSE(enabledForAll);
    EXPECT_EQ(27, statusItems);
    EXPECT_EQ((std::vector<std::string>{"Music", "Video", "Extra"}), offered);
    // The item data are the category positions, and these are what the filter stores as its
    // values.
    EXPECT_EQ((std::vector<DWORD>{0, 1, 2}), data);
    ASSERT_EQ(before + 1, filters->GetItemCount());
    const CViewFilter* made = filters->GetItemFilter(before);
    EXPECT_STREQ("Extra only", made->m_csName);
    EXPECT_EQ(ViewFilterCategories, made->m_iType);
    EXPECT_EQ((std::vector<DWORD>{2}), Values(*made));
}

TEST_F(CategoryFilterPagesTest, EditingAFilterAndCancellingRestoresIt)
{
    StoreFilters({MakeFilter("All", ViewFilterAll, {}),
                  MakeFilter("Paused", ViewFilterStatus, {StatusPaused})});
    auto* page = Show<CFiltersOptionsPage>(OptionsPageFilters);
    ASSERT_TRUE(page);
    // Selecting by message does not notify the parent, and the test sets the caret as well so that
    // both point at row 1, the filter to be edited.
    HWND list = ::GetDlgItem(*page, IDC_FILTERPAGE_LIST);
    ::SendMessageA(list, LB_SETCURSEL, 1, 0);
    ::SendMessageA(list, LB_SETCARETINDEX, 1, 0);
    bool checkedPaused = false;
    int left = ClickAnswered(*page, IDC_CONTENTLIST_EDIT, {
        [&](HWND dlg) {
            if (!FindDialog("Filter Properties"))
                return false;
            HWND values = ::GetDlgItem(dlg, IDC_FILTERDLG_VALUES);
            auto* checks = dynamic_cast<CCheckListBox*>(CWnd::FromHandle(values));
            // If the control is not a CCheckListBox the loop does not run. The flag then stays
            // false and the test fails.
            for (int i = 0; checks && i < checks->GetCount(); ++i)
                if (checks->GetItemData(i) == StatusPaused)
                    checkedPaused = checks->GetCheck(i) == 1;
                else if (checks->GetCheck(i))
                    checkedPaused = false;
            ::SendMessageA(::GetDlgItem(dlg, IDC_FILTERDLG_TYPE), CB_SETCURSEL, ViewFilterAll, 0);
            ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_FILTERDLG_TYPE, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dlg, IDC_FILTERDLG_TYPE)));
            // The type was switched to ViewFilterAll just before, so there is a real change that
            // Cancel has to discard.
            Click(dlg, IDCANCEL);
            return true;
        }});
    EXPECT_EQ(0, left);
    EXPECT_TRUE(checkedPaused);
    EXPECT_EQ(ViewFilterStatus, page->GetItemFilter(1)->m_iType);
    EXPECT_EQ((std::vector<DWORD>{StatusPaused}), Values(*page->GetItemFilter(1)));
    EXPECT_FALSE(page->IsModified());

    left = ClickAnswered(*page, IDC_CONTENTLIST_EDIT, {
        [&](HWND dlg) {
            if (!FindDialog("Filter Properties"))
                return false;
            SetItemText(dlg, IDC_FILTERDLG_NAME, "Held");
            Click(dlg, IDOK);
            return true;
        }});
    EXPECT_EQ(0, left);
    EXPECT_EQ((std::vector<std::string>{"All", "Held"}), FilterNames(page));
    // The row of the list box must be renamed too, not just the filter behind it.
    char text[64] = "";
    ::SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ("Held", text);
    EXPECT_TRUE(page->IsModified());
}

TEST_F(CategoryFilterPagesTest, LeavingChangedCategoriesWithAFolderThatCannotBeMadeStillSwitches)
{
    // The test relies on there being no Q: drive, so that the folder of the stored category cannot
    // be created when the page is applied.
    ASSERT_TRUE(SetCategories({CDownloadCategory("Gone", "Q:\\no such drive\\deeper", "zzz")}));
    ReloadSettings();
    const std::string folder = Folder("Fresh");
    auto* categories = Show<CCategoriesOptionsPage>(OptionsPageCategories);
    ASSERT_TRUE(categories);
    EXPECT_EQ(0, ClickAnswered(*categories, IDC_CONTENTLIST_ADD, {AddCategoryStep("Fresh", folder)}));
    ASSERT_TRUE(categories->IsModified());
    std::vector<std::string> seen;
    // Starts as the opposite of the expected result, so a call that never sets it cannot pass.
    BOOL switched = FALSE;
    RunAnswered([&] { switched = m_host->ShowPage(OptionsPageView); }, {RecordMessages(&seen, IDYES)}, 5000);
    EXPECT_TRUE(switched);
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("You have some changes in the categories. You must save them\nbefore you switch to another page. Do "
              "you want to do so?", seen[0]);
    EXPECT_EQ("Cannot create folder Q:\\no such drive\\deeper.", seen[1]);
    // Fresh has a usable folder but is not stored either: when one folder fails, the stored
    // categories stay as they were, although the switch goes ahead.
    ASSERT_EQ(1, GetCategoryCount());
    EXPECT_STREQ("Gone", GetCategory(0).m_csName);
}

TEST_F(CategoryFilterPagesTest, LeavingChangedCategoriesAnsweringNoStays)
{
    SetCategories({});
    ReloadSettings();
    const std::string folder = Folder("Fresh");
    auto* categories = Show<CCategoriesOptionsPage>(OptionsPageCategories);
    ASSERT_TRUE(categories);
    EXPECT_EQ(0, ClickAnswered(*categories, IDC_CONTENTLIST_ADD, {AddCategoryStep("Fresh", folder)}));
    BOOL switched = TRUE;
    EXPECT_EQ(0, RunAnswered([&] { switched = m_host->ShowPage(OptionsPageView); },
                             {AnswerMessage("You have some changes", IDNO)}));
    EXPECT_FALSE(switched);
    // After No the page stays in front with its change still pending, which is why the second
    // attempt asks again.
    EXPECT_TRUE(categories->IsWindowVisible());
    EXPECT_EQ(0, GetCategoryCount());
    // Yes applies: the category is stored and the page is clean again.
    EXPECT_EQ(0, RunAnswered([&] { switched = m_host->ShowPage(OptionsPageView); },
                             {AnswerMessage("You have some changes", IDYES)}));
    EXPECT_TRUE(switched);
    EXPECT_FALSE(categories->IsModified());
    ASSERT_EQ(1, GetCategoryCount());
    EXPECT_STREQ("Fresh", GetCategory(0).m_csName);
}

}  // namespace
