// Each step kind against the fake dial-up engine, downloader, sound output and main window.
#include <gtest/gtest.h>

#include "engine/DownloadStatus.h"
#include "scheduler/DialUpStep.h"
#include "scheduler/ExitStep.h"
#include "scheduler/HangUpStep.h"
#include "scheduler/PerformDownloadStep.h"
#include "scheduler/PlaySoundStep.h"
#include "scheduler/SchedulerIds.h"
#include "scheduler/TurnOffStep.h"
#include "scheduler/support/FakeSchedulerServices.h"

// Throughout these tests Execute returns true while the step needs another tick and false when it
// is done. The fake's Set takes connected, dial state and whether a dial request stands.
TEST(DialUpStep, AlreadyConnectedIsDoneWithoutDialling) {
  CScopedFakeServices s;
  s.fake.m_dialUp.Set(true, 0, false);
  CDialUpStep step;
  EXPECT_FALSE(step.Execute());
  EXPECT_TRUE(s.fake.m_dialUp.Dials().empty());
}

// Two kinds of foreign activity are tried: state 1 with a request, and state 2 without one. In
// both the step gives up at once and does not queue a dial of its own.
TEST(DialUpStep, DialOrHangUpUnderWayElsewhereSkipsTheStep) {
  CScopedFakeServices s;
  s.fake.m_dialUp.Set(false, 1, true);
  CDialUpStep step;
  EXPECT_FALSE(step.Execute());
  s.fake.m_dialUp.Set(false, 2, false);
  EXPECT_FALSE(step.Execute());
  EXPECT_TRUE(s.fake.m_dialUp.Dials().empty());
}

TEST(DialUpStep, DialsAndWaitsForTheConnection) {
  CScopedFakeServices s;
  CDialUpStep step;
  step.m_iRetry = 3;
  step.m_iDelay = 30;
  EXPECT_TRUE(step.Execute());
  ASSERT_EQ(s.fake.m_dialUp.Dials().size(), 1u);
  EXPECT_EQ(s.fake.m_dialUp.Dials()[0], std::make_pair(3, 30));
  s.fake.m_dialUp.Set(false, 1, true);  // dialling
  EXPECT_TRUE(step.Execute());
  // State 0 alone does not mean failure. As long as the request stands, another attempt will
  // follow and the step keeps waiting.
  s.fake.m_dialUp.Set(false, 0, true);  // between attempts
  EXPECT_TRUE(step.Execute());
  s.fake.m_dialUp.Set(true, 0, false);
  EXPECT_FALSE(step.Execute());
  // The later ticks only watch the state; one run places one dial request.
  EXPECT_EQ(s.fake.m_dialUp.Dials().size(), 1u);
}

TEST(DialUpStep, EndsWhenDiallingHasFinallyFailed) {
  CScopedFakeServices s;
  CDialUpStep step;
  EXPECT_TRUE(step.Execute());
  s.fake.m_dialUp.Set(false, 1, true);
  EXPECT_TRUE(step.Execute());
  // Only the request flag differs from the pause between attempts, so that flag is what ends the
  // wait.
  s.fake.m_dialUp.Set(false, 0, false);  // last attempt failed: the request is dropped
  EXPECT_FALSE(step.Execute());
}

TEST(DialUpStep, RequestNeverTakenUpEndsAfterTheGrace) {
  CScopedFakeServices s;
  // The fake records the dial but shows no request, as if the engine had not got to it yet.
  s.fake.m_dialUp.m_takeRequests = false;
  CDialUpStep step;
  EXPECT_TRUE(step.Execute());
  // Starts at 1 for the call above and grows with each further true, so it counts the ticks spent
  // waiting. The limit of 100 keeps a step that never ends from hanging the test.
  int calls = 1;
  while (step.Execute() && calls < 100) ++calls;
  EXPECT_EQ(calls, CDialUpStep::RequestGraceTicks);
}

TEST(DialUpStep, EachRunWithoutAConnectionDialsAgain) {
  CScopedFakeServices s;
  CDialUpStep step;
  EXPECT_TRUE(step.Execute());
  s.fake.m_dialUp.Set(true, 0, false);
  EXPECT_FALSE(step.Execute());
  // Ending a run must clear the step's memory of having dialled, or the second run would wait for
  // a request it never made. No retry or delay is set here, so the defaults are passed.
  s.fake.m_dialUp.Set(false, 0, false);  // disconnected later; the task runs again
  EXPECT_TRUE(step.Execute());
  EXPECT_EQ(s.fake.m_dialUp.Dials().size(), 2u);
  EXPECT_EQ(s.fake.m_dialUp.Dials()[1], std::make_pair(CDialUpStep::DefaultRetry, CDialUpStep::DefaultDelay));
}

TEST(DialUpStep, WithoutDialUpEngineDialAndHangUpAreDone) {
  CScopedFakeServices s;
  // With no engine to ask, waiting could never end, so both steps count as done.
  s.fake.m_haveDialUp = false;
  CDialUpStep dial;
  CHangUpStep hangUp;
  EXPECT_FALSE(dial.Execute());
  EXPECT_FALSE(hangUp.Execute());
}

TEST(HangUpStep, HangsUpWithoutWaiting) {
  CScopedFakeServices s;
  CHangUpStep step;
  EXPECT_FALSE(step.Execute());
  EXPECT_EQ(s.fake.m_dialUp.HangUps(), 1);
}

TEST(PlaySoundStep, PlaysTheFileOrNothing) {
  CScopedFakeServices s;
  CPlaySoundStep step;
  // A new step has no file name and finishes without calling the sound output.
  EXPECT_FALSE(step.Execute());
  EXPECT_TRUE(s.fake.Sounds().empty());
  step.m_csSoundFile = "C:\\Sounds\\done.wav";
  EXPECT_FALSE(step.Execute());
  ASSERT_EQ(s.fake.Sounds().size(), 1u);
  EXPECT_EQ(s.fake.Sounds()[0], "C:\\Sounds\\done.wav");
}

TEST(TurnOffStep, PostsTheCountdownWithTheActionBits) {
  CScopedFakeServices s;
  // Each pair is the stored choice and the wParam it must produce: 0 gives 4, 1 gives 16 and 2
  // gives 8. Choices outside 0 to 2 still post the message, with no bits set.
  const std::pair<int, WPARAM> cases[] = {{0, 4}, {1, 16}, {2, 8}, {3, 0}, {-1, 0}};
  for (auto& c : cases) {
    CTurnOffStep step;
    step.m_nHowToTurnOff = c.first;
    EXPECT_FALSE(step.Execute());
  }
  auto posted = s.fake.Posted();
  ASSERT_EQ(posted.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(posted[i].message, 0x80DFu);
    EXPECT_EQ(posted[i].wParam, cases[i].second) << cases[i].first;
  }
}

TEST(ExitStep, PostsCloseToTheMainWindow) {
  CScopedFakeServices s;
  CExitStep step;
  // The step posts the close message and returns, so closing is left to the main window's own
  // handling.
  EXPECT_FALSE(step.Execute());
  auto posted = s.fake.Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].message, static_cast<UINT>(WM_CLOSE));
}

class PerformDownload : public ::testing::Test {
protected:
  void SetIDs(std::initializer_list<DWORD> ids) {
    CDWordArray a;
    for (DWORD id : ids) a.Add(id);
    step.SetDownloadIDs(a);
  }
  // Declared before the step so that it is destroyed after it: the step releases its held
  // downloads while the fakes still exist.
  CScopedFakeServices s;
  CPerformDownloadStep step;
};

TEST_F(PerformDownload, EmptyListIsDone) {
  EXPECT_FALSE(step.Execute());
  // An empty list ends the step before the downloader is searched at all.
  EXPECT_EQ(s.fake.m_downloads.Finds(), 0);
}

TEST_F(PerformDownload, OneMissingDownloadOnlyTheOtherIsResumedAndWaitedFor) {
  CFakeDownload* d = s.fake.m_downloads.Add(7);
  // Number 3 does not exist. It is skipped and neither fails the step nor keeps it waiting.
  SetIDs({3, 7});
  EXPECT_TRUE(step.Execute());
  EXPECT_EQ(d->Resumes(), 1);
  EXPECT_EQ(d->Refs(), 1) << "held for the run";
  // Not running is not enough to be finished: a download waiting for its turn still holds the
  // step.
  d->Set(false, StatusWaiting);
  EXPECT_TRUE(step.Execute());
  d->Set(true, 0x230004);
  EXPECT_TRUE(step.Execute());
  d->Set(false, StatusPaused);  // paused with an error or finished
  EXPECT_FALSE(step.Execute());
  EXPECT_EQ(d->Refs(), 0) << "released at the end of the run";
  EXPECT_EQ(d->Resumes(), 1);
  // A new run resumes again.
  EXPECT_TRUE(step.Execute());
  EXPECT_EQ(d->Resumes(), 2);
}

TEST_F(PerformDownload, ResumeNotYetTakenUpByABusyDownloaderIsWaitedForAFewTicks) {
  CFakeDownload* d = s.fake.m_downloads.Add(7);
  SetIDs({7});
  // Paused is ambiguous just after a resume: it can mean not started yet or already stopped. The
  // step tells them apart by whether it has seen the download in another state during this run.
  d->Set(false, StatusPaused);
  EXPECT_TRUE(step.Execute());
  EXPECT_TRUE(step.Execute()) << "still shows Paused: the resume request has not been served yet";
  d->Set(true, StatusDownloading);
  EXPECT_TRUE(step.Execute());
  d->Set(false, StatusPaused);
  EXPECT_FALSE(step.Execute()) << "paused after it ran: done";

  // A resume that is never taken up ends the step after a bounded number of ticks.
  EXPECT_TRUE(step.Execute());
  int ticks = 0;
  while (step.Execute() && ticks < 100) ++ticks;
  EXPECT_LT(ticks, 100);
}

TEST_F(PerformDownload, NoneOfTheDownloadsExistsAnyMoreEndsTheStep) {
  SetIDs({3, 4});
  EXPECT_FALSE(step.Execute());
  // Both numbers are looked up once, and the step ends in that same tick because nothing was found
  // to wait for.
  EXPECT_EQ(s.fake.m_downloads.Finds(), 2);
}

TEST_F(PerformDownload, WithoutDownloaderIsDone) {
  s.fake.m_haveDownloads = false;
  SetIDs({3});
  EXPECT_FALSE(step.Execute());
}

TEST_F(PerformDownload, ResetClearsScheduledStatusOfTheExistingAndEmptiesTheList) {
  CFakeDownload* d = s.fake.m_downloads.Add(7);
  CFakeDownload* other = s.fake.m_downloads.Add(8);
  SetIDs({3, 7});
  // Reset touches only the listed downloads. Number 3 is missing and skipped, 7 loses its
  // scheduled status, and 8, which is not in the list, keeps it. The reference taken for the
  // look-up is given back.
  step.Reset();
  EXPECT_EQ(d->SuperStatus(), StatusNone);
  EXPECT_EQ(other->SuperStatus(), StatusScheduled);
  EXPECT_TRUE(step.GetDownloadIDs()->IsEmpty());
  EXPECT_EQ(d->Refs(), 0);
}

TEST_F(PerformDownload, HeldDownloadsAreReleasedWithTheStep) {
  CFakeDownload* d = s.fake.m_downloads.Add(7);
  {
    // The inner scope destroys the step in the middle of its run, so the reference has to be
    // released by the destructor and not by the normal end of the run.
    CPerformDownloadStep local;
    CDWordArray a;
    a.Add(7);
    local.SetDownloadIDs(a);
    EXPECT_TRUE(local.Execute());
    EXPECT_EQ(d->Refs(), 1);
  }
  EXPECT_EQ(d->Refs(), 0);
}
