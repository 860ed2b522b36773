// The do-not-show-again box against the real registry of the test prefix: which stored answers are found
// (gaps, indexes past 99, exact text only), where new ones go, and the box itself run modally and answered
// from a timer as a user would: buttons by click, Enter and Esc by key, the check box ticked or not.
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UikitTestSupport.h"
#include "core/RegistryKey.h"
#include "core/RegistryRoot.h"
#include "resources/resource.h"
#include "uikit/DontShowAgainDlg.h"

namespace {

const char kQuestion[] = "Do you want to remove the task?";

// A window counts as the question box when it has the check box among its controls; title and text
// play no part, so each test can ask its own question.
bool IsQuestionBox(HWND h) { return ::GetDlgItem(h, IDC_DONTSHOWAGAIN_CHECK) != nullptr; }

// Holds what AnswerModal returned for the latest AskAnswered call. The next call overwrites it, so
// a test reads it right after the call it asks about.
bool g_boxSeen = false;

// Runs the question with a user answering by action; the box's result.
int AskAnswered(const char* text, UINT type, std::function<void(HWND)> action)
{
    int result = 0;
    g_boxSeen = uikit_test::AnswerModal(&IsQuestionBox, std::move(action),
                                        [&] { result = DontShowAgainMessageBox(text, type); });
    return result;
}

// Sent and not posted, so the tick is fully handled before the answer that follows closes the box.
void Tick(HWND box) { ::SendMessageA(::GetDlgItem(box, IDC_DONTSHOWAGAIN_CHECK), BM_CLICK, 0, 0); }
void Click(HWND box, int id) { ::SendMessageA(::GetDlgItem(box, id), BM_CLICK, 0, 0); }
// Posted, so that the keys pass through the box's message loop, where dialog handling turns Enter
// and Esc into commands; a sent message would go straight to the window procedure. The key-up
// value sets bits 30 and 31: the key was down before and is now being released.
void PressKey(HWND box, WPARAM key)
{
    ::PostMessageA(box, WM_KEYDOWN, key, 0);
    ::PostMessageA(box, WM_KEYUP, key, 0xC0000000);
}

// Gives each test a registry root of its own and deletes it afterwards, so answers stored by one
// test are not found by the next. The helpers build their paths with GetRegistryPath, as a fixed
// path would miss the root chosen in SetUp.
class DontShowAgainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Static because gtest builds a new fixture object for each test: the first test run gets
        // a root ending in DontShowAgain1, the second one ending in DontShowAgain2.
        static int run = 0;
        m_root = "Software\\Orvane\\TarnwickTest\\DontShowAgain" + std::to_string(++run);
        SetRegistryRoot(m_root.c_str());
    }
    void TearDown() override
    {
        ::SHDeleteKeyA(HKEY_CURRENT_USER, m_root.c_str());
        SetRegistryRoot(nullptr);
    }
    // Writes one entry by hand, past the code under test. A null text or answer leaves that value
    // out, which makes incomplete entries.
    void Store(int index, const char* text, const DWORD* answer)
    {
        CRegistryKey entry;
        ASSERT_TRUE(entry.Create(HKEY_CURRENT_USER, GetRegistryPath("DontShowAgain") + "\\" + std::to_string(index).c_str()));
        if (text)
            entry.WriteString("Str", text);
        if (answer)
            entry.WriteDWord("DefBtn", *answer);
    }
    // True only if the key and both of its values can be read. On false the outputs may be partly
    // filled, so use them only after a true result.
    bool Stored(int index, CString* text, DWORD* answer)
    {
        CRegistryKey entry;
        CString path = GetRegistryPath("DontShowAgain") + "\\" + std::to_string(index).c_str();
        return entry.Open(HKEY_CURRENT_USER, path) && entry.ReadString("Str", text) && entry.ReadDWord("DefBtn", answer);
    }
    // Counts one subkey per stored answer. A store key that does not exist counts as 0, because a
    // box that remembers nothing need not create it.
    int StoredCount()
    {
        CRegistryKey store;
        if (!store.Open(HKEY_CURRENT_USER, GetRegistryPath("DontShowAgain")))
            return 0;
        return static_cast<int>(GetSubKeyNames(store).size());
    }
    std::string m_root;
};

TEST_F(DontShowAgainTest, FindsExactTextsPastGapsButNotPastIndex99)
{
    const DWORD yes = IDYES, no = IDNO, ok = IDOK;
    Store(0, "Other question", &yes);
    Store(2, kQuestion, &no);                  // index 1 is a gap
    // Differs from index 2 in case only and has another answer: a comparison that ignores case
    // would stop at index 2 and return IDNO here instead of IDOK.
    Store(3, "do you want to remove the task?", &ok);
    Store(4, "No answer stored", nullptr);
    Store(5, nullptr, &yes);
    Store(100, "Stored too late", &yes);
    struct Case { const char* text; int found; };
    // 0 means nothing was found, as no button has that ID. The trailing space guards against
    // trimmed or prefix matches, and the empty text must not match index 5, which has no text at
    // all.
    const Case cases[] = {
        {kQuestion, IDNO},
        {"do you want to remove the task?", IDOK},
        {"Do you want to remove the task? ", 0},
        {"Other question", IDYES},
        {"No answer stored", 0},
        {"Stored too late", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, FindRememberedAnswer(c.text)) << '"' << c.text << '"';

    // A remembered answer comes back at once: no box is shown (one shown would be cancelled: 2).
    EXPECT_EQ(IDNO, AskAnswered(kQuestion, MB_YESNO | MB_ICONQUESTION, [](HWND box) { Click(box, IDCANCEL); }));
    EXPECT_FALSE(g_boxSeen);
}

TEST_F(DontShowAgainTest, NewAnswersFillTheLowestFreeIndexWithoutBound)
{
    const DWORD yes = IDYES;
    EXPECT_EQ(0, FindRememberedAnswer(kQuestion));   // no store at all
    Store(0, "a", &yes);
    Store(2, "b", &yes);
    // Indexes 0 and 2 are taken, so the new answer must land in the gap at 1 and not after the
    // last entry at 3.
    ASSERT_TRUE(RememberAnswer(kQuestion, IDYES));
    CString text;
    DWORD answer = 0;
    ASSERT_TRUE(Stored(1, &text, &answer));
    EXPECT_STREQ(kQuestion, text);
    EXPECT_EQ(static_cast<DWORD>(IDYES), answer);

    // Indexes 0 to 2 are taken by now. Filling 3 to 99 makes 100 the lowest free one, which
    // writing accepts although the lookup stops at 99.
    for (int i = 3; i < 100; ++i)
        Store(i, "filler", &yes);
    ASSERT_TRUE(RememberAnswer("Question number 101", IDNO));
    ASSERT_TRUE(Stored(100, &text, &answer));
    EXPECT_STREQ("Question number 101", text);
    EXPECT_EQ(0, FindRememberedAnswer("Question number 101"));   // written, never found
}

TEST_F(DontShowAgainTest, TheBoxRemembersTickedAnswersButNotEnterInAYesNoBox)
{
    struct Case
    {
        const char* what;
        bool tick;
        std::function<void(HWND)> answer;
        int result;
        bool remembered;
    };
    // Enter ends the box with IDOK although a Yes/No box shows no OK button, and that result is
    // not stored even when ticked. Esc gives IDCANCEL, which is stored like a button's answer.
    const Case cases[] = {
        {"Yes, ticked", true, [](HWND box) { Click(box, IDYES); }, IDYES, true},
        {"No, not ticked", false, [](HWND box) { Click(box, IDNO); }, IDNO, false},
        {"Enter, ticked", true, [](HWND box) { PressKey(box, VK_RETURN); }, IDOK, false},
        {"Esc, ticked", true, [](HWND box) { PressKey(box, VK_ESCAPE); }, IDCANCEL, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter and the case name make each text unique, for example "Question 1: Yes,
        // ticked?", so an answer stored by one case cannot be found by another.
        std::string text = std::string("Question ") + std::to_string(++n) + ": " + c.what + "?";
        // The tick has to come first, since the answer closes the box.
        int result = AskAnswered(text.c_str(), MB_YESNO | MB_ICONQUESTION, [&](HWND box) {
            if (c.tick)
                Tick(box);
            c.answer(box);
        });
        EXPECT_TRUE(g_boxSeen) << c.what;
        EXPECT_EQ(c.result, result) << c.what;
        EXPECT_EQ(c.remembered ? c.result : 0, FindRememberedAnswer(text.c_str())) << c.what;
        // The click on No is there in case a box does appear: it would return IDNO, which is
        // neither of the remembered results (IDYES and IDCANCEL), so the comparison would fail
        // too.
        if (c.remembered) {
            // Asked again: the answer comes back and nothing is shown.
            EXPECT_EQ(c.result, AskAnswered(text.c_str(), MB_YESNO | MB_ICONQUESTION, [](HWND box) { Click(box, IDNO); }))
                << c.what;
            EXPECT_FALSE(g_boxSeen) << c.what;
        }
    }
    // Only "Yes, ticked" and "Esc, ticked" leave an entry, and asking them again adds no second
    // one.
    EXPECT_EQ(2, StoredCount());
}

// A copy of what the box shows, taken while it is open, so that the checks can run after its
// windows are gone.
struct BoxLook
{
    // The order must stay the same here, in the ids array of Look and in the enum of the test that
    // reads it.
    bool visible[4] = {};        // Yes, No, OK, Cancel
    // In client coordinates of the box, so the values do not depend on where it opened.
    RECT rc[4] = {};
    HICON icon = nullptr;
    CString caption, text;
};

BoxLook Look(HWND box)
{
    BoxLook look;
    const int ids[4] = {IDYES, IDNO, IDOK, IDCANCEL};
    for (int i = 0; i < 4; ++i) {
        HWND b = ::GetDlgItem(box, ids[i]);
        // False also when the box itself is hidden, so Look needs a box already on screen. Hidden
        // buttons still have a rectangle, which the test uses to compare No with Cancel.
        look.visible[i] = ::IsWindowVisible(b) != FALSE;
        ::GetWindowRect(b, &look.rc[i]);
        ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&look.rc[i]), 2);
    }
    look.icon = reinterpret_cast<HICON>(::SendDlgItemMessageA(box, IDC_DONTSHOWAGAIN_ICON, STM_GETICON, 0, 0));
    char buf[512];
    ::GetWindowTextA(box, buf, sizeof buf);
    look.caption = buf;
    ::GetDlgItemTextA(box, IDC_DONTSHOWAGAIN_TEXT, buf, sizeof buf);
    look.text = buf;
    return look;
}

TEST_F(DontShowAgainTest, TheFlagsChooseTheButtonsTheirPlacesAndTheIcon)
{
    enum { Yes, No, Ok, Cancel };
    BoxLook yesNo, okCancel, plain;
    CString question;
    question.LoadString(IDS_AUTOSTART_QUESTION);
    // If the text failed to load, the later comparison with the box's text would prove nothing.
    ASSERT_FALSE(question.IsEmpty());
    AskAnswered(question, MB_YESNO | MB_ICONQUESTION, [&](HWND box) {
        yesNo = Look(box);
        uikit_test::SaveWindowShot(box, "dont-show-again");
        Click(box, IDNO);
    });
    // Adds only MB_OKCANCEL to the flags of the first call. That leaves the buttons alone but
    // changes the icon from question to exclamation.
    AskAnswered("Both flags", MB_OKCANCEL | MB_YESNO | MB_ICONQUESTION, [&](HWND box) {
        okCancel = Look(box);
        Click(box, IDYES);
    });
    AskAnswered("No flags", 0, [&](HWND box) {
        plain = Look(box);
        Click(box, IDOK);
    });

    EXPECT_STREQ("Tarnwick", yesNo.caption);
    EXPECT_STREQ(question, yesNo.text);
    // The system's own icons are shared, so loading one again gives the same handle and comparing
    // handles is enough.
    EXPECT_EQ(::LoadIconA(nullptr, IDI_QUESTION), yesNo.icon);
    EXPECT_TRUE(yesNo.visible[Yes] && yesNo.visible[No]);
    EXPECT_FALSE(yesNo.visible[Ok] || yesNo.visible[Cancel]);
    // No takes Cancel's place; Yes stands 5 pixels left of it.
    EXPECT_EQ(yesNo.rc[Cancel].left, yesNo.rc[No].left);
    EXPECT_EQ(yesNo.rc[Cancel].top, yesNo.rc[No].top);
    // The right edge of a window rectangle lies just outside the window, so this difference is the
    // exact gap: with No at 100, Yes ends at 95.
    EXPECT_EQ(yesNo.rc[No].left - 5, yesNo.rc[Yes].right);

    // Yes/No wins the buttons, the exclamation icon wins the icon.
    EXPECT_EQ(::LoadIconA(nullptr, IDI_EXCLAMATION), okCancel.icon);
    EXPECT_TRUE(okCancel.visible[Yes] && okCancel.visible[No]);
    EXPECT_FALSE(okCancel.visible[Ok] || okCancel.visible[Cancel]);

    // Without flags the box gets no icon and keeps all four buttons visible.
    EXPECT_EQ(nullptr, plain.icon);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(plain.visible[i]) << i;
    EXPECT_LT(plain.rc[Ok].left, plain.rc[Cancel].left);
    // None of the three boxes was ticked, so none may leave an entry.
    EXPECT_EQ(0, StoredCount());
}

}  // namespace
