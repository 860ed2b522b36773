// Which navigations the helper object offers, what each answer to its prompt does to the navigation, to the
// program and to the "Integration" settings, and how it treats events it cannot read.
#include "browserext/handler/HandlerFixture.h"

#include <atomic>
#include <string>

#include "ui/ProgramProcess.h"

using namespace tw_test;

namespace {

// Feeds navigations to a sited helper object and compares the outcome with what is expected:
// whether a prompt came, the Cancel value, the calls the receiver recorded and the settings left
// in the registry. Two tables hold the links and the answers; their loops reset settings and
// recorded calls before each row, so rows do not depend on each other. The settings reach the
// helper through the registry and must be written before the event is fired. The last test calls
// the event sink directly, with argument arrays that are damaged one part at a time.
struct OfferCase
{
    const wchar_t* url;
    // Written as the offer switch: 0 turns offers off, any other value leaves them on. It is
    // unused when the list is null or "-".
    DWORD intercept;
    const char* list;   // null: the settings key is removed altogether; "-": no "Integration" subkey
    bool offered;
};

const OfferCase kOfferCases[] = {
    {L"http://example.com/files/setup.zip", 1, kDefaultExtList, true},
    {L"http://example.com/files/SETUP.ZIP", 1, kDefaultExtList, true},
    {L"HTTP://EXAMPLE.COM/Files/Setup.Zip", 1, kDefaultExtList, true},
    {L"http://example.com/report.doc", 1, kDefaultExtList, true},        // the list's last word
    {L"http://example.com/tool.exe", 1, kDefaultExtList, true},          // the list's first word
    {L"ftp://ftp.example.com/pub/archive.tar", 1, kDefaultExtList, true},
    {L"FTP://ftp.example.com/pub/a.gz", 1, kDefaultExtList, true},
    {L"http://a.z", 1, kDefaultExtList, true},                           // short, one-letter word
    {L"ftp://a.z", 1, kDefaultExtList, true},
    {L"http://example.com/part.r0*", 1, kDefaultExtList, true},          // "*" is an ordinary character
    {L"http://example.com/part.r01", 1, kDefaultExtList, false},         // ... and no wildcard
    {L"http://example.com/setup.ip", 1, kDefaultExtList, false},         // a piece of "zip"
    {L"http://example.com/setup.zi", 1, kDefaultExtList, false},
    {L"http://example.com/index.htm", 1, kDefaultExtList, false},
    {L"https://example.com/setup.zip", 1, kDefaultExtList, false},
    {L"file://c:/setup.zip", 1, kDefaultExtList, false},
    {L"http:/example.com/setup.zip", 1, kDefaultExtList, false},
    {L" http://example.com/setup.zip", 1, kDefaultExtList, false},
    {L"http://example.com/setup.zip?x=1", 1, kDefaultExtList, false},    // the extension is "zip?x=1"
    {L"http://example.com/setup.", 1, kDefaultExtList, false},           // empty extension
    {L"http://", 1, kDefaultExtList, false},
    {L"http:/a", 1, kDefaultExtList, false},
    {L"", 1, kDefaultExtList, false},
    {L"http://example.com/download", 1, kDefaultExtList, false},         // "com/download"
    {L"http://example.com/setup.zip", 0, kDefaultExtList, false},        // offers switched off
    {L"http://example.com/setup.zip", 1, "", false},                     // empty list
    {L"http://example.com/setup.zip", 1, nullptr, false},                // the program's key is missing
    {L"http://example.com/setup.zip", 1, "-", false},                    // defaults: the list is empty
    {L"http://example.com/setup.ZIP", 1, "zip", true},                   // a lower-case list
    {L"http://example.com/setup.zip", 1, "  zip  ", true},               // extra blanks
    {L"http://example.com/setup.zip", 1, "ZIPX XZIP", false},
    {L"http://example.com/setup.zip", 7, "ZIP", true},                   // any non-zero value is on
};

// Cuts each character to one byte, which loses nothing for the ASCII URLs used here.
std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

}  // namespace

TEST_F(HandlerFixture, OffersOnlyHttpAndFtpLinksWhoseExtensionIsAListedWord)
{
    for (const OfferCase& c : kOfferCases) {
        SCOPED_TRACE(Narrow(c.url) + " list=" + (c.list ? c.list : "<no key>"));
        DeleteProgramKey();
        // Three states are told apart: a null list leaves the key deleted, "-" creates the
        // program's key with nothing below it, and any other text, the empty one included, is
        // written as the list.
        if (c.list && std::string(c.list) == "-") {
            HKEY h = nullptr;
            ::RegCreateKeyExA(HKEY_CURRENT_USER, kProgramKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
            ::RegCloseKey(h);
        } else if (c.list) {
            WriteIntegration(c.intercept, c.list);
        }
        m_receiver.calls.clear();
        bool prompted = false;
        std::string promptUrl;
        // The product picks the button: IDCANCEL (2) times true is 2, while 2 times false is 0,
        // which tells the answerer to expect no prompt. Should one appear after all, it is
        // cancelled and reported as seen.
        VARIANT_BOOL cancel = Navigate(c.url, PromptAnswer{false, false, IDCANCEL * c.offered}, &prompted, &promptUrl);
        EXPECT_EQ(c.offered, prompted);
        if (c.offered) {
            EXPECT_EQ(Narrow(c.url), promptUrl);
            // Cancel in the prompt stops the navigation altogether; it does not pass the link back
            // to the browser.
            EXPECT_EQ(VARIANT_TRUE, cancel);
        } else {
            EXPECT_EQ(VARIANT_FALSE, cancel) << "a navigation that is not offered is left alone";
        }
        EXPECT_TRUE(m_receiver.calls.empty());
    }
}

TEST_F(HandlerFixture, PromptShowsTheUrlReadOnlyWithItsChoices)
{
    struct ShownCase { const wchar_t* url; const char* shown; };
    const ShownCase cases[] = {
        {L"http://example.com/setup.zip", "http://example.com/setup.zip"},
        {L"http://joe:s3cr@t@example.com/setup.zip", "http://joe@example.com/setup.zip"},   // never the password
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(Narrow(c.url));
        PromptAnswerer answerer(PromptAnswer{false, false, IDCANCEL});
        VARIANT_BOOL cancel = VARIANT_FALSE;
        m_browser.FireBeforeNavigate2(c.url, &cancel);
        answerer.Stop();
        // The remaining checks read texts that are filled in only once a prompt was found, so
        // there is no point in going on without one.
        ASSERT_TRUE(answerer.Seen());
        EXPECT_EQ(c.shown, answerer.UrlText());
        EXPECT_TRUE(answerer.UrlReadOnly());
        EXPECT_EQ("Don't offer to download files of this type", answerer.BoxTypeText());
        EXPECT_EQ("Don't offer to download any files with Tarnwick", answerer.BoxAnyText());
        EXPECT_EQ("Download With Browser", answerer.BrowserButtonText());
    }
}

// The prompt is modal to the browser: owned by the browser's window (as the browser reports it), which is
// disabled while the prompt is open and enabled again when it closes.
TEST_F(HandlerFixture, PromptIsOwnedByTheBrowserWindowAndDisablesIt)
{
    HWND hBrowser = ::CreateWindowExA(0, "STATIC", "Stand-in browser", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 760,
                                      540, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hBrowser);
    m_browser.SetWindow(hBrowser);
    // Atomic because the answering thread sets it and the test's thread reads it.
    std::atomic<bool> disabledWhileOpen{false};
    PromptAnswer answer{false, false, IDCANCEL};
    // Runs on the answering thread while the test's thread is held inside FireBeforeNavigate2. The
    // locals captured by reference stay alive because Stop joins that thread before the test ends.
    answer.onShown = [&](HWND hPrompt) {
        // Polls instead of looking once, as the prompt may be found before its owner has been
        // disabled.
        disabledWhileOpen = WaitUntil([&] { return !::IsWindowEnabled(hBrowser); }, 10000);
        SaveScreenshot(TW_EXT_SHOT_DIR, "prompt-owned-by-browser", hPrompt);
    };
    PromptAnswerer answerer(answer);
    VARIANT_BOOL cancel = VARIANT_FALSE;
    m_browser.FireBeforeNavigate2(L"http://example.com/setup.zip", &cancel);
    answerer.Stop();
    ASSERT_TRUE(answerer.Seen());
    EXPECT_EQ(hBrowser, answerer.Owner());
    EXPECT_TRUE(disabledWhileOpen) << "the browser's window stayed enabled under the prompt";
    EXPECT_TRUE(::IsWindowEnabled(hBrowser)) << "the browser's window is enabled again once the prompt closed";
    EXPECT_EQ(VARIANT_TRUE, cancel);
    // The fake browser lets go of the window before it is destroyed, so it cannot report a dead
    // handle during TearDown.
    m_browser.SetWindow(nullptr);
    ::DestroyWindow(hBrowser);
}

namespace {

struct AnswerCase
{
    const char* name;
    PromptAnswer answer;
    // True only for OK without the "this type" box: checking that box refuses the current file as
    // well. The "any" box alone still lets the current file through and takes effect from the next
    // link.
    bool handedOver;
    // Only the browser button lets the navigation go on; OK and Cancel both stop it, whatever
    // boxes are checked.
    VARIANT_BOOL cancel;
    DWORD intercept;        // stored afterwards (5: untouched)
    // The word goes only if the "this type" box was checked and the prompt was closed with OK or
    // Cancel. The browser button stores nothing, even with both boxes checked.
    bool zipStillListed;
};

// Before each case "bIEIntercept" holds 5 (on, but never a value the extension writes), so a save shows.
const AnswerCase kAnswerCases[] = {
    {"OK", {false, false, IDOK}, true, VARIANT_TRUE, 5, true},
    {"OK, not this type", {true, false, IDOK}, false, VARIANT_TRUE, 1, false},
    {"OK, not any", {false, true, IDOK}, true, VARIANT_TRUE, 0, true},
    {"OK, both boxes", {true, true, IDOK}, false, VARIANT_TRUE, 0, false},
    {"Cancel", {false, false, IDCANCEL}, false, VARIANT_TRUE, 5, true},
    {"Cancel, not this type", {true, false, IDCANCEL}, false, VARIANT_TRUE, 1, false},
    {"Cancel, not any", {false, true, IDCANCEL}, false, VARIANT_TRUE, 0, true},
    {"Browser", {false, false, 205}, false, VARIANT_FALSE, 5, true},
    {"Browser, both boxes", {true, true, 205}, false, VARIANT_FALSE, 5, true},
};

}  // namespace

TEST_F(HandlerFixture, EachAnswerSetsCancelHandsOverAndStoresAsChosen)
{
    // Two spellings of the word and a double blank make a rewrite visible: removing ZIP gives "EXE
    // DOC", while a list that was not edited must come back with its double blank.
    const std::string list = "EXE ZIP zip  DOC";
    ASSERT_TRUE(m_receiver.Register());
    // Taken after Register, so that a reference COM holds on the class object is part of the
    // baseline.
    const LONG receiverRefs = m_receiver.RefCount();
    for (const AnswerCase& c : kAnswerCases) {
        SCOPED_TRACE(c.name);
        DeleteProgramKey();
        // The 5 marks the switch as unsaved, and the final 0 is the clipboard value that a save
        // has to leave alone.
        WriteIntegration(5, list, 0);
        m_receiver.calls.clear();
        bool prompted = false;
        VARIANT_BOOL cancel = Navigate(L"http://example.com/files/Setup.Zip", c.answer, &prompted);
        ASSERT_TRUE(prompted);
        EXPECT_EQ(c.cancel, cancel);
        if (c.handedOver) {
            // Fatal on a mismatch, because the lines below index the first call.
            ASSERT_EQ(1u, m_receiver.calls.size());
            EXPECT_EQ(L"http://example.com/files/Setup.Zip", m_receiver.calls[0].url);
            EXPECT_EQ(VT_DISPATCH, m_receiver.calls[0].browserType);
            // Compares the exact pointer: the IDispatch reached through IWebBrowser2, the same
            // interface that SetUp passed to SetSite.
            EXPECT_EQ(static_cast<IDispatch*>(static_cast<IWebBrowser2*>(&m_browser)), m_receiver.calls[0].browser);
        } else {
            EXPECT_TRUE(m_receiver.calls.empty());
        }
        EXPECT_EQ(c.intercept, ReadIntegrationDWord("bIEIntercept"));
        EXPECT_EQ(0u, ReadIntegrationDWord("bMonitorClipboard")) << "the clipboard value is kept";
        if (c.zipStillListed)
            EXPECT_EQ(list, ReadIntegrationList());
        else
            EXPECT_EQ("EXE DOC", ReadIntegrationList()) << "every spelling of the word goes, single blanks remain";
    }
    EXPECT_EQ(receiverRefs, m_receiver.RefCount()) << "the helper released the receiver after each call";
}

// Each answer here is stored by one navigation and observed by the next, on the same helper object
// and without rewriting the settings in between.
TEST_F(HandlerFixture, SwitchedOffChoicesHoldForLaterLinks)
{
    // Not this type: the next zip link is not offered, a doc link still is.
    Navigate(L"http://example.com/a.zip", PromptAnswer{true, false, IDCANCEL});
    // Starts as true so that the false expected below can only come from Navigate.
    bool prompted = true;
    Navigate(L"http://example.com/b.zip", PromptAnswer{}, &prompted);
    EXPECT_FALSE(prompted);
    // Shows that only the one word was removed and offers as such are still on.
    Navigate(L"http://example.com/b.doc", PromptAnswer{false, false, IDCANCEL}, &prompted);
    EXPECT_TRUE(prompted);
    // Not any: nothing is offered any more.
    Navigate(L"http://example.com/c.doc", PromptAnswer{false, true, IDCANCEL});
    Navigate(L"http://example.com/d.doc", PromptAnswer{}, &prompted);
    EXPECT_FALSE(prompted);
    // A second extension shows that the switch covers all types and not just the one last prompted
    // for.
    Navigate(L"http://example.com/d.exe", PromptAnswer{}, &prompted);
    EXPECT_FALSE(prompted);
}

TEST_F(HandlerFixture, SettingsChangedByAnotherProcessCountAtTheNextLink)
{
    bool prompted = true;
    // Replaces the default list from SetUp while the helper already exists, so a list remembered
    // from an earlier moment would show as a prompt for the zip link.
    WriteIntegration(1, "PDF");
    Navigate(L"http://example.com/a.zip", PromptAnswer{}, &prompted);
    EXPECT_FALSE(prompted);
    WriteIntegration(1, "PDF ZIP");
    Navigate(L"http://example.com/a.zip", PromptAnswer{false, false, IDCANCEL}, &prompted);
    EXPECT_TRUE(prompted);
}

TEST_F(HandlerFixture, AcceptedUrlStillCancelsTheNavigationWhenTheProgramCannotBeCreated)
{
    // Neither a stand-in nor the program is registered in this prefix.
    bool prompted = false;
    // With no registered receiver the hand-over fails, yet Cancel must still be set: the user's
    // choice decides it, not the outcome of the call.
    VARIANT_BOOL cancel = Navigate(L"http://example.com/setup.zip", PromptAnswer{false, false, IDOK}, &prompted);
    EXPECT_TRUE(prompted);
    EXPECT_EQ(VARIANT_TRUE, cancel);
    EXPECT_TRUE(m_receiver.calls.empty());
}

TEST_F(HandlerFixture, RemovingTheOnlyWordLeavesAnEmptyListThatOffersNothing)
{
    // Both entries are the same word in different case, so removing it once has to empty the list.
    WriteIntegration(1, "zip ZIP");
    VARIANT_BOOL cancel = Navigate(L"http://example.com/setup.zip", PromptAnswer{true, false, IDOK});
    EXPECT_EQ(VARIANT_TRUE, cancel);
    EXPECT_EQ("", ReadIntegrationList());
    // The switch is still on, so it is the empty list alone that keeps the next link from being
    // offered.
    EXPECT_EQ(1u, ReadIntegrationDWord("bIEIntercept"));
    bool prompted = true;
    Navigate(L"http://example.com/setup.zip", PromptAnswer{}, &prompted);
    EXPECT_FALSE(prompted);
}

namespace {

// A BeforeNavigate2 argument array of the browser's shape whose parts a case then spoils.
struct EventArgs
{
    // The argument array points at this member and at cancel, so an EventArgs has to stay where it
    // was built; a copy would still refer to the members of the first one.
    VARIANT urlValue;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT args[7];
    DISPPARAMS params;

    EventArgs()
    {
        ::VariantInit(&urlValue);
        urlValue.vt = VT_BSTR;
        urlValue.bstrVal = ::SysAllocString(L"http://example.com/setup.zip");
        for (VARIANT& v : args)
            ::VariantInit(&v);
        // Arguments are stored in reverse order, as IDispatch prescribes. Of the seven, the URL is
        // the second and so sits at index 5, and Cancel is the last and sits at index 0.
        args[5].vt = VT_BYREF | VT_VARIANT;
        args[5].pvarVal = &urlValue;
        args[0].vt = VT_BYREF | VT_BOOL;
        args[0].pboolVal = &cancel;
        params = DISPPARAMS{args, nullptr, 7, 0};
    }
    // Frees whatever the URL holds at the end: the string, or nothing once a case has replaced it
    // by a number or a null pointer.
    ~EventArgs() { ::VariantClear(&urlValue); }
};

}  // namespace

TEST_F(HandlerFixture, EventsWithMissingOrMalformedArgumentsAreIgnored)
{
    IDispatch* pSink = m_browser.Sink(0);
    ASSERT_TRUE(pSink);
    // A missing parameter block is an error to the caller, unlike a block with bad contents, which
    // the cases below expect to be answered with S_OK.
    EXPECT_EQ(E_INVALIDARG, pSink->Invoke(250, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr));

    // The lambdas capture nothing, so they convert to plain function pointers and fit in a
    // constant table.
    typedef void (*Spoil)(EventArgs&);
    struct Case
    {
        const char* name;
        Spoil spoil;
    };
    const Case cases[] = {
        {"no arguments", [](EventArgs& e) { e.params.cArgs = 0; }},
        {"six arguments", [](EventArgs& e) { e.params.cArgs = 6; }},
        {"null argument array", [](EventArgs& e) { e.params.rgvarg = nullptr; }},
        {"URL as a plain BSTR", [](EventArgs& e) {
             e.args[5].vt = VT_BSTR;
             // Borrows the string that urlValue owns. The args array is never cleared, so the
             // string is freed only once.
             e.args[5].bstrVal = e.urlValue.bstrVal;
         }},
        {"URL reference is null", [](EventArgs& e) { e.args[5].pvarVal = nullptr; }},
        {"URL holds a number", [](EventArgs& e) {
             ::VariantClear(&e.urlValue);
             e.urlValue.vt = VT_I4;
             // Not zero on purpose: code that skipped the type check would take this for a string
             // pointer and could not dismiss it as null.
             e.urlValue.lVal = 0x41414141;
         }},
        {"URL holds a null BSTR", [](EventArgs& e) {
             ::VariantClear(&e.urlValue);
             e.urlValue.vt = VT_BSTR;
             // A null BSTR is a valid way to write an empty string, so the type is right here and
             // only the pointer needs the check.
             e.urlValue.bstrVal = nullptr;
         }},
        {"Cancel by value", [](EventArgs& e) {
             // By value there is nowhere to write the answer back, so the link must not be offered
             // even though its URL is good.
             e.args[0].vt = VT_BOOL;
             e.args[0].boolVal = VARIANT_FALSE;
         }},
        {"Cancel reference is null", [](EventArgs& e) { e.args[0].pboolVal = nullptr; }},
        {"Cancel of another type", [](EventArgs& e) { e.args[0].vt = VT_BYREF | VT_I4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so one case's damage does not reach the next.
        EventArgs e;
        c.spoil(e);
        // Expects no prompt, but would cancel one that came; otherwise a failing case would leave
        // Invoke waiting for an answer.
        PromptAnswerer answerer(PromptAnswer{});
        EXPECT_EQ(S_OK, pSink->Invoke(250, IID_NULL, 0, DISPATCH_METHOD, &e.params, nullptr, nullptr, nullptr));
        answerer.Stop();
        EXPECT_FALSE(answerer.Seen());
        // Looks at the struct's own field, which must stay untouched even in cases where the array
        // no longer refers to it.
        EXPECT_EQ(VARIANT_FALSE, e.cancel);
    }

    // Other events, whatever they carry, are answered S_OK without a prompt.
    EventArgs e;
    // The arguments are intact and carry a zip link that would be offered, so only the event's id
    // can keep the prompt away.
    PromptAnswerer answerer(PromptAnswer{});
    EXPECT_EQ(S_OK, pSink->Invoke(259, IID_NULL, 0, DISPATCH_METHOD, &e.params, nullptr, nullptr, nullptr));
    EXPECT_EQ(S_OK, pSink->Invoke(251, IID_NULL, 0, DISPATCH_METHOD, &e.params, nullptr, nullptr, nullptr));
    answerer.Stop();
    EXPECT_FALSE(answerer.Seen());
    EXPECT_TRUE(m_receiver.calls.empty());
}
