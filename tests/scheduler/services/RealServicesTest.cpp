// The real services of the scheduler: clock, program folder, sound, main window, registry look-ups.
#include <gtest/gtest.h>
#include <windows.h>

#include <time.h>

#include <string>

#include "classlib/WinApp.h"
#include "classlib/Wnd.h"
#include "core/Settings.h"
#include "scheduler/SchedulerServices.h"

namespace {

ISchedulerServices* Real() { return GetRealSchedulerServices(); }

}  // namespace

TEST(RealSchedulerServices, AreTheDefault) { EXPECT_EQ(GetSchedulerServices(), Real()); }

TEST(RealSchedulerServices, LocalClockMatchesThePlatform) {
  CSchedulerTime now;
  Real()->GetLocalNow(&now);
  time_t t = static_cast<time_t>(now.dwUtcSeconds);
  EXPECT_LE(static_cast<long long>(time(nullptr)) - static_cast<long long>(t), 2);
  struct tm* local = localtime(&t);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(now.nYear, local->tm_year + 1900);
  EXPECT_EQ(now.nMonth, local->tm_mon + 1);
  EXPECT_EQ(now.nDay, local->tm_mday);
  EXPECT_EQ(now.nWeekday, local->tm_wday);
  EXPECT_EQ(now.nHour, local->tm_hour);
  EXPECT_EQ(now.nMinute, local->tm_min);
  EXPECT_EQ(now.nSecond, local->tm_sec);
  DWORD before = GetTickCount();
  DWORD ticks = Real()->GetTicks();
  EXPECT_LE(ticks - before, 1000u);
}

TEST(RealSchedulerServices, ProgramFolderHoldsThisProgram) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  folder = folder.substr(0, folder.rfind('\\') + 1);
  EXPECT_EQ(std::string(Real()->GetProgramFolder()), folder);
}

TEST(RealSchedulerServices, SoundAndMainWindowWithoutThemDoNothing) {
  Real()->PlaySoundFile("");
  Real()->PlaySoundFile(nullptr);
  Real()->PlaySoundFile("Z:\\no\\such\\sound.wav");  // asynchronous; nothing is reported
  Real()->PostToMainWindow(WM_NULL, 0, 0);          // no application object in this program
  SUCCEED();
}

TEST(RealSchedulerServices, EnginesThatAreNotRegisteredAreNull) {
  EXPECT_EQ(Real()->GetDialUp(), nullptr);
  EXPECT_EQ(Real()->GetDownloads(), nullptr);
}

TEST(RealSchedulerServices, SchedulerSwitchIsTheSetting) {
  BOOL was = GetSchedulerOn();
  SetSchedulerOn(TRUE);
  EXPECT_TRUE(Real()->IsSchedulerOn());
  SetSchedulerOn(FALSE);
  EXPECT_FALSE(Real()->IsSchedulerOn());
  SetSchedulerOn(was);
}

TEST(RealSchedulerServices, PostsToTheApplicationsMainWindow) {
  HWND hwnd = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  {
    CWinApp app("SchedulerServicesTest");
    CWnd main;
    ASSERT_TRUE(main.Attach(hwnd));
    app.m_pMainWnd = &main;
    Real()->PostToMainWindow(0x80DF, 16, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, hwnd, 0x80DF, 0x80DF, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 16u);
    app.m_pMainWnd = nullptr;
    main.Detach();
  }
  DestroyWindow(hwnd);
}
