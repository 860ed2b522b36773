// HybridCtrl benchmark: 10,000 rows of the downloads-page shape printed into a control, then 1,000
// single-row text changes through the repaint queue, then a scroll from the top to the bottom. Prints the
// time of each phase and the peak memory. Not a test: nothing is asserted.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <vector>

#include "classlib/Wnd.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"

namespace
{
double Now()
{
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// Serves the thread's messages until none is left.
void Drain()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

class CHost : public CWnd
{
public:
    CHybridCtrl ctrl;
};
}

int main()
{
    const int Rows = 10000;
    CHost host;
    const char* cls = CWnd::RegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW));
    RECT rc = {0, 0, 800, 600};
    host.CreateEx(WS_EX_TOOLWINDOW, cls, "HybridCtrl benchmark", WS_POPUP | WS_CLIPCHILDREN, rc,
                  static_cast<HWND>(nullptr), 0);
    ::ShowWindow(host.m_hWnd, SW_SHOWNOACTIVATE);
    host.ctrl.Create(&host, 1000);
    host.ctrl.MoveWindow(0, 0, 800, 600);
    host.ctrl.SetSingleSelection(false);
    Drain();

    // Phase 1: print the rows (one markup call per row, as a page adds its downloads), lay out, paint.
    CColumnSet* set = nullptr;
    PrintMarkup(&host.ctrl, "H(%w%w%w%w%w%r)C(%h){h(%t%S)h(%t%S)h(%t%S)h(%t%S)h(%t%S)}", 300, 90, 150, 90, 170, &set,
                &set, "File name", StyleAlternate, "Size", StyleAlternate, "Progress", StyleAlternate, "Speed",
                StyleAlternate, "Status", StyleAlternate);
    std::vector<ITextElement*> statuses(Rows, nullptr);
    double t0 = Now();
    char name[64], size[32];
    for (int i = 0; i < Rows; i++) {
        IProgressElement* progress = nullptr;
        snprintf(name, sizeof name, "download-%05d.zip", i);
        snprintf(size, sizeof size, "%d.%d MB", i % 700, i % 10);
        PrintMarkup(&host.ctrl, "C(%h%S%I){T(%t)T(%t%S)p(%r)T(%t%S)T(%t%r)}", &set, StyleFramed, i, name, size,
                    StyleTextRight, &progress, "120 KB/s", StyleTextRight, "Downloading", &statuses[i]);
        progress->SetTotal(1000);
        progress->SetPos(static_cast<unsigned long long>(i % 1000));
        progress->Release();
    }
    Drain();
    host.ctrl.UpdateWindow();
    double t1 = Now();

    // Phase 2: 1,000 single-row text changes through the repaint queue, until all are painted.
    for (int i = 0; i < 1000; i++) {
        char text[32];
        snprintf(text, sizeof text, "Paused %d", i);
        statuses[static_cast<size_t>(i % 25)]->SetText(text);
    }
    Drain();
    double t2 = Now();

    // Phase 3: a jump from the top to the bottom, painted; then the same way one page at a time.
    double j0 = Now();
    host.ctrl.SendMessage(WM_VSCROLL, SB_BOTTOM);
    host.ctrl.UpdateWindow();
    Drain();
    double jump = Now() - j0;
    host.ctrl.SendMessage(WM_VSCROLL, SB_TOP);
    host.ctrl.UpdateWindow();
    Drain();
    t2 = Now();
    int pages = 0;
    int last = -1;
    while (host.ctrl.GetScrollPos() != last) {
        last = host.ctrl.GetScrollPos();
        host.ctrl.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
        host.ctrl.UpdateWindow();
        Drain();
        pages++;
    }
    double t3 = Now();

    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof(pmc);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &pmc, sizeof(pmc));
    printf("hybridbench: %d rows, content %d px\n", Rows, host.ctrl.GetContentHeight());
    printf("print and lay out %d rows: %.3f s\n", Rows, t1 - t0);
    printf("1000 single-row text changes: %.3f s\n", t2 - t1);
    printf("jump from top to bottom: %.3f s\n", jump);
    printf("scroll top to bottom page by page (%d pages): %.3f s, %.1f ms a page\n", pages, t3 - t2,
           (t3 - t2) * 1000.0 / pages);
    printf("peak working set: %.1f MB, peak pagefile: %.1f MB\n", pmc.PeakWorkingSetSize / 1048576.0,
           pmc.PeakPagefileUsage / 1048576.0);
    for (ITextElement* t : statuses)
        if (t)
            t->Release();
    set->Release();
    return 0;
}
