// The real services of the scheduler: clock, program folder, sound, main window, registry look-ups.
#include <gtest/gtest.h>
#include <windows.h>

#include <time.h>

#include <string>
#include <vector>

#include "classlib/WinApp.h"
#include "classlib/Wnd.h"
#include "core/Settings.h"
#include "scheduler/SchedulerServices.h"
#include "support/RecordingSoundPlayer.h"

namespace {

ISchedulerServices* Real() { return GetRealSchedulerServices(); }

}  // namespace

TEST(RealSchedulerServices, AreTheDefault) { EXPECT_EQ(GetSchedulerServices(), Real()); }

TEST(RealSchedulerServices, LocalClockMatchesThePlatform) {
  CSchedulerTime now;
  // The platform time is read on both sides of the call, so a second that ticks over in between
  // does not fail the test.
  time_t before = time(nullptr);
  Real()->GetLocalNow(&now);
  time_t after = time(nullptr);
  time_t t = static_cast<time_t>(now.dwUtcSeconds);
  EXPECT_GE(t, before);
  EXPECT_LE(t, after);
  struct tm* local = localtime(&t);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(now.nYear, local->tm_year + 1900);
  EXPECT_EQ(now.nMonth, local->tm_mon + 1);
  EXPECT_EQ(now.nDay, local->tm_mday);
  EXPECT_EQ(now.nWeekday, local->tm_wday);
  EXPECT_EQ(now.nHour, local->tm_hour);
  EXPECT_EQ(now.nMinute, local->tm_min);
  EXPECT_EQ(now.nSecond, local->tm_sec);
  DWORD ticksBefore = GetTickCount();
  DWORD ticks = Real()->GetTicks();
  DWORD ticksAfter = GetTickCount();
  // Unsigned differences stay right when the tick counter wraps. With 0xFFFFFFF0 before and 0x10
  // from the service, the difference is 0x20, while a plain comparison of the two would fail.
  EXPECT_LE(ticks - ticksBefore, ticksAfter - ticksBefore);
}

TEST(RealSchedulerServices, ProgramFolderHoldsThisProgram) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  // The + 1 keeps the trailing backslash, which the service's folder must have too, so callers can
  // append a file name directly.
  folder = folder.substr(0, folder.rfind('\\') + 1);
  EXPECT_EQ(std::string(Real()->GetProgramFolder()), folder);
}

TEST(RealSchedulerServices, SoundsGoToThePlayerAndEmptyNamesPlayNothing) {
  CRecordingSoundPlayer player;
  // Empty and null names are dropped before the player. A path that does not exist is still handed
  // over, so the service does not check for the file.
  Real()->PlaySoundFile("");
  Real()->PlaySoundFile(nullptr);
  Real()->PlaySoundFile("Z:\\no\\such\\sound.wav");
  ASSERT_EQ(1u, player.Played().size());
  EXPECT_EQ("Z:\\no\\such\\sound.wav", player.Played()[0]);
}

// Holds only while no dial-up or download engine is registered in the current registry; a test
// that registers one has to take it out again.
TEST(RealSchedulerServices, EnginesThatAreNotRegisteredAreNull) {
  EXPECT_EQ(Real()->GetDialUp(), nullptr);
  EXPECT_EQ(Real()->GetDownloads(), nullptr);
}

TEST(RealSchedulerServices, SchedulerSwitchIsTheSetting) {
  // The setting outlives this test, so the earlier value is put back at the end. The checks are
  // EXPECT and not ASSERT so that a failure still reaches that line.
  BOOL was = GetSchedulerOn();
  SetSchedulerOn(TRUE);
  EXPECT_TRUE(Real()->IsSchedulerOn());
  SetSchedulerOn(FALSE);
  EXPECT_FALSE(Real()->IsSchedulerOn());
  SetSchedulerOn(was);
}

TEST(RealSchedulerServices, PostsToTheApplicationsMainWindow) {
  // A message-only window is never shown, yet it has a handle and receives posted messages.
  HWND hwnd = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  MSG msg;
  // Without an application object the post goes nowhere, not to this thread's own queue either.
  Real()->PostToMainWindow(0x80DF, 15, 0);
  // Posting to a null window would put the message in this thread's own queue. The null window
  // filter here also picks up such thread messages.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0x80DF, 0x80DF, PM_REMOVE));
  {
    CWinApp app("SchedulerServicesTest");
    CWnd main;
    ASSERT_TRUE(main.Attach(hwnd));
    app.m_pMainWnd = &main;
    Real()->PostToMainWindow(0x80DF, 16, 0);
    // The value 16 tells this post from the earlier one with 15, and the filter on hwnd shows that
    // it went to the attached window.
    ASSERT_TRUE(PeekMessageA(&msg, hwnd, 0x80DF, 0x80DF, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 16u);
    // main is destroyed before app, so the application must drop its pointer first. Detach then
    // separates the handle from the wrapper, and the test destroys the window itself.
    app.m_pMainWnd = nullptr;
    main.Detach();
  }
  DestroyWindow(hwnd);
}
