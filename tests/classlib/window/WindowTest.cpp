// The window part of the class library: binding an HWND to its object, dispatch to the typed handlers,
// exceptions kept inside the window procedure, subclassing, the document/view machinery with its command
// route and command-state updates, and dialog data exchange.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/CmdUI.h"
#include "classlib/Dialog.h"
#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/FrameWnd.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

namespace {

// Both numbers lie above WM_APP, the range Windows leaves to applications, so the system sends
// neither of them by itself.
const UINT MsgThrow = WM_APP + 1;
const UINT MsgEcho = WM_APP + 2;

// The probe's handlers append here in the order they run. It outlives a single test, so the test
// that reads it clears it first.
std::vector<std::string> g_log;

// Objects of this class must come from new, because the last handler deletes the object.
class CProbeWnd : public CWnd
{
public:
    // Points at a flag outside the object, since the object is already gone when the test looks at
    // the result.
    bool* m_pDeleted = nullptr;
    // No client area has a negative size, so a later match with the real size shows that OnSize
    // ran.
    int m_cx = -1, m_cy = -1;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == MsgThrow)
            throw std::runtime_error("handler failure");
        // Adding one tells a real answer from an echoed or default result: 41 comes back as 42.
        if (message == MsgEcho)
            return static_cast<LRESULT>(wParam) + 1;
        return CWnd::WindowProc(message, wParam, lParam);
    }

protected:
    int OnCreate(LPCREATESTRUCTA cs) override
    {
        g_log.push_back("create");
        return CWnd::OnCreate(cs);
    }
    void OnSize(UINT, int cx, int cy) override
    {
        m_cx = cx;
        m_cy = cy;
    }
    void OnDestroy() override
    {
        g_log.push_back("destroy");
        CWnd::OnDestroy();
    }
    // The log and the flag are written before the delete, and no member may be touched after it.
    void PostNcDestroy() override
    {
        g_log.push_back("postncdestroy");
        if (m_pDeleted)
            *m_pDeleted = true;
        delete this;
    }
};

TEST(WindowObject, IsBoundFromItsFirstMessageAndUnboundAtTheEnd)
{
    g_log.clear();
    bool deleted = false;
    CProbeWnd* p = new CProbeWnd;
    p->m_pDeleted = &deleted;
    RECT rc = {0, 0, 200, 100};
    ASSERT_TRUE(p->CreateEx(0, CWnd::RegisterWndClass(0), "probe", WS_OVERLAPPED, rc, static_cast<CWnd*>(nullptr), 0));
    HWND h = p->m_hWnd;
    EXPECT_EQ(p, CWnd::FromHandle(h));
    ASSERT_FALSE(g_log.empty());
    EXPECT_EQ("create", g_log.front());

    ::SetWindowPos(h, nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER);
    // 300 by 150 is the outer size, and borders and caption take their share, so the expected
    // values come from the window itself. A client rectangle starts at 0,0, which makes right and
    // bottom its width and height.
    RECT client;
    ::GetClientRect(h, &client);
    EXPECT_EQ(client.right, p->m_cx);
    EXPECT_EQ(client.bottom, p->m_cy);

    // A handler's exception stays in the window procedure; the window keeps working.
    EXPECT_EQ(0, ::SendMessageA(h, MsgThrow, 0, 0));
    EXPECT_EQ(42, ::SendMessageA(h, MsgEcho, 41, 0));

    ::DestroyWindow(h);
    // From here on p dangles, so the remaining checks use the flag, the handle and the log.
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, CWnd::FromHandle(h));
    // Comparing the whole log proves that each handler ran once and in this order.
    EXPECT_EQ((std::vector<std::string>{"create", "destroy", "postncdestroy"}), g_log);
}

class CUpperEdit : public CWnd
{
public:
    int m_nSetText = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SETTEXT) {
            ++m_nSetText;
            // Works on a copy because the sender's text is const.
            std::string upper(reinterpret_cast<const char*>(lParam));
            // toupper is undefined for negative values other than EOF, so a char above 127 has to
            // become unsigned first.
            for (char& c : upper)
                c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
            // Hands the changed text on to the edit control's own procedure, which stores it. The
            // copy need only last until this call returns.
            return DefWindowProc(message, wParam, reinterpret_cast<LPARAM>(upper.c_str()));
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(WindowObject, SubclassedControlKeepsItsOwnBehaviourBehindOurs)
{
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hEdit);
    // Taken before the subclassing, so that the end of the test can show the same procedure back
    // in place.
    WNDPROC original = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hEdit, GWLP_WNDPROC));
    {
        CUpperEdit edit;
        ASSERT_TRUE(edit.SubclassWindow(hEdit));
        // The refused temporary is destroyed at the end of this statement and must leave the
        // binding to edit intact, as the next text change shows.
        EXPECT_FALSE(CUpperEdit().SubclassWindow(hEdit));   // one object per window
        ::SetWindowTextA(hEdit, "mixed Case");
        EXPECT_EQ(1, edit.m_nSetText);
        EXPECT_EQ("MIXED CASE", edit.GetWindowText().Str());
        // After this the control is on its own again: "after" is stored in its original case and
        // the counter stays at 1.
        EXPECT_EQ(hEdit, edit.UnsubclassWindow());
        ::SetWindowTextA(hEdit, "after");
        EXPECT_EQ(1, edit.m_nSetText);
    }
    EXPECT_EQ(original, reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hEdit, GWLP_WNDPROC)));
    char text[32] = "";
    ::GetWindowTextA(hEdit, text, sizeof text);
    EXPECT_STREQ("after", text);
    EXPECT_EQ(nullptr, CWnd::FromHandle(hEdit));
    ::DestroyWindow(hEdit);
}

// Command route: view 100, document 101, frame 102, application 103; command 104 is handled by nobody.
const UINT kViewCmd = 100, kDocCmd = 101, kFrameCmd = 102, kAppCmd = 103, kNobodyCmd = 104;

class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("WindowTest") {}
    // The one log for the whole route: view, document, frame and application append their command
    // here, so its order is the order of handling.
    std::vector<UINT> m_handled;

protected:
    // FALSE lets the command travel on to the next target, TRUE ends its route here.
    BOOL OnCommandId(UINT nID) override
    {
        if (nID != kAppCmd)
            return FALSE;
        m_handled.push_back(nID);
        return TRUE;
    }
};

// The cast is unchecked, so it holds only while the current application object is a CTestApp.
CTestApp* App() { return static_cast<CTestApp*>(AfxGetApp()); }

class CTestDoc : public CDocument
{
protected:
    BOOL OnCommandId(UINT nID) override
    {
        if (nID != kDocCmd)
            return FALSE;
        App()->m_handled.push_back(nID);
        return TRUE;
    }
    // Answers for its own command by setting the check mark. FALSE leaves the question to the next
    // target.
    BOOL OnUpdateCommand(CCmdUI* pCmdUI) override
    {
        if (pCmdUI->m_nID != kDocCmd)
            return FALSE;
        pCmdUI->SetCheck(1);
        return TRUE;
    }
};

class CTestView : public CView
{
public:
    int m_nInitialUpdates = 0;
    void OnInitialUpdate() override { ++m_nInitialUpdates; }

protected:
    BOOL OnCommandId(UINT nID) override
    {
        if (nID != kViewCmd)
            return FALSE;
        App()->m_handled.push_back(nID);
        return TRUE;
    }
    // Disabling the item here is what later shows up as a grayed menu entry.
    BOOL OnUpdateCommand(CCmdUI* pCmdUI) override
    {
        if (pCmdUI->m_nID != kViewCmd)
            return FALSE;
        pCmdUI->Enable(FALSE);
        return TRUE;
    }
};

class CTestFrame : public CFrameWnd
{
protected:
    BOOL OnCommandId(UINT nID) override
    {
        if (nID != kFrameCmd)
            return FALSE;
        App()->m_handled.push_back(nID);
        return TRUE;
    }
};

TEST(DocumentView, TemplateMakesDocumentFrameAndViewAndCommandsTakeTheRoute)
{
    // Has to exist before any command is sent, because the handlers reach their log through App().
    CTestApp app;
    // Each TwNew pair names the base class the template works with and the test class it makes.
    CSingleDocTemplate* pTemplate = new CSingleDocTemplate(300, TwNew<CDocument, CTestDoc>, TwNew<CFrameWnd, CTestFrame>,
                                                           TwNew<CView, CTestView>);
    app.AddDocTemplate(pTemplate);
    // Without a path the template makes a new document, hence "Untitled" in the frame's title
    // below.
    CDocument* pDoc = pTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(nullptr, pDoc);
    CTestView* pView = dynamic_cast<CTestView*>(pDoc->GetFirstView());
    ASSERT_NE(nullptr, pView);
    EXPECT_EQ(1, pView->m_nInitialUpdates);
    CFrameWnd* pFrame = pView->GetParentFrame();
    ASSERT_NE(nullptr, pFrame);
    EXPECT_EQ(pView, pFrame->GetActiveView());
    EXPECT_EQ(pDoc, pFrame->GetActiveDocument());
    EXPECT_EQ("Untitled - Frame Title", pFrame->GetWindowText().Str());
    CString part;
    EXPECT_TRUE(pTemplate->GetDocString(part, CDocTemplate::windowTitle));
    EXPECT_STREQ("Frame Title", part);

    // Each command is sent to the frame, though the view and the document get their chance too.
    // 104 passes every target and leaves no entry, so five messages give four.
    for (UINT id : {kViewCmd, kDocCmd, kFrameCmd, kAppCmd, kNobodyCmd})
        ::SendMessageA(pFrame->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    EXPECT_EQ((std::vector<UINT>{kViewCmd, kDocCmd, kFrameCmd, kAppCmd}), app.m_handled);

    // A menu is brought up to date through the same route before it opens.
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, kViewCmd, "view");
    ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hMenu, MF_STRING, kDocCmd, "doc");
    ::AppendMenuA(hMenu, MF_STRING, kNobodyCmd, "nobody");
    ::SendMessageA(pFrame->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
    // The view's Enable(FALSE) has reached the menu item.
    EXPECT_TRUE(::GetMenuState(hMenu, kViewCmd, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(hMenu, kDocCmd, MF_BYCOMMAND) & MF_CHECKED);
    // An item that no target answers for stays enabled and unchecked.
    EXPECT_EQ(0u, ::GetMenuState(hMenu, kNobodyCmd, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED));
    ::DestroyMenu(hMenu);

    // Destroying the frame destroys the view; both objects go with their windows.
    HWND hView = pView->m_hWnd;
    // pView and pFrame must not be used after this, which is why the view's handle was saved. The
    // document is still there and has lost its view.
    pFrame->DestroyWindow();
    EXPECT_FALSE(::IsWindow(hView));
    EXPECT_EQ(nullptr, pDoc->GetFirstView());
}

class CExchangeDlg : public CDialog
{
public:
    CExchangeDlg() : CDialog(200) {}
    CString m_text = "hello";
    int m_number = -42;
    int m_check = 1;

protected:
    // One routine serves both directions: pDX decides whether the members go to the controls or
    // come back from them.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 1001, m_text);
        DDX_Text(pDX, 1002, m_number);
        DDX_Check(pDX, 1003, m_check);
    }
    // Left empty so that the end of the window does not touch the object, which lives on the
    // test's stack and is read afterwards.
    void PostNcDestroy() override {}
};

TEST(Dialog, DataExchangeFillsControlsAndReadsThemBack)
{
    CExchangeDlg dlg;
    // Create also performs the first exchange: the controls hold the members' values without a
    // call to UpdateData here.
    ASSERT_TRUE(dlg.Create());
    ASSERT_NE(nullptr, dlg.m_hWnd);
    EXPECT_EQ(&dlg, CWnd::FromHandle(dlg.m_hWnd));
    char buf[64] = "";
    ::GetDlgItemTextA(dlg.m_hWnd, 1001, buf, sizeof buf);
    EXPECT_STREQ("hello", buf);
    ::GetDlgItemTextA(dlg.m_hWnd, 1002, buf, sizeof buf);
    EXPECT_STREQ("-42", buf);
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(dlg.m_hWnd, 1003));

    ::SetDlgItemTextA(dlg.m_hWnd, 1001, "changed");
    ::SetDlgItemTextA(dlg.m_hWnd, 1002, " 17 ");
    ::CheckDlgButton(dlg.m_hWnd, 1003, BST_UNCHECKED);
    // TRUE means from the controls to the members. The blanks around " 17 " are accepted and the
    // number read is 17.
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_STREQ("changed", dlg.m_text);
    EXPECT_EQ(17, dlg.m_number);
    EXPECT_EQ(0, dlg.m_check);

    // A modeless dialog ends by being destroyed.
    HWND h = dlg.m_hWnd;
    ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(::IsWindow(h));
    // The object survives its window, and its handle has been cleared.
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

}  // namespace
