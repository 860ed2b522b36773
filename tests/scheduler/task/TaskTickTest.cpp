// Tick sequences of a task against a chosen local time and tick count.
#include <gtest/gtest.h>

#include <memory>

#include "scheduler/Regularity.h"
#include "scheduler/SchedulerStep.h"
#include "scheduler/SchedulerTask.h"
#include "scheduler/support/FakeSchedulerServices.h"
#include "scheduler/support/FakeStep.h"

namespace {

// Packs an hour and minute into the single value that a daily task stores.
DWORD Daily(int h, int m) {
  DWORD v = 0;
  PackDailyValue(h, m, &v);
  return v;
}

// Drives a real task by hand: the test sets clock and tick count, calls Tick, and counts the calls
// that reach the fake steps. No engine thread is involved.
class TaskTick : public ::testing::Test {
protected:
  void SetUp() override {
    task = new CSchedulerTask;
    task->AddRef();
  }
  void TearDown() override {
    // The steps are released while the fakes in owned still exist, and before the last reference
    // on the task goes.
    task->ReleaseSteps();
    EXPECT_EQ(task->Release(), 0u);
  }
  // Replaces both the kind of regularity and its values, so one test can move a task to a new
  // schedule.
  void SetValues(int kind, std::initializer_list<DWORD> values) {
    CDWordArray a;
    for (DWORD v : values) a.Add(v);
    task->SetType(kind);
    task->SetValues(a);
  }
  // One engine tick one second later.
  void TickAt(int h, int m, int s) {
    // The clock jumps to the given time, yet the tick count grows by just 1000 ms however far the
    // jump is. The hold-off follows the tick count, so two calls a clock minute apart are still
    // one second apart for it.
    services.fake.SetLocal(2026, 3, 10, h, m, s);
    services.fake.AddTicks(1000);
    task->Tick();
  }

  // Steps live as long as the fixture, so that TearDown can still release them.
  CFakeStep& NewStep(std::vector<BOOL> results = {}) {
    // The vector holds pointers, so a returned reference stays valid when a later NewStep makes
    // the vector grow.
    owned.emplace_back(new CFakeStep(std::move(results)));
    return *owned.back();
  }

  CScopedFakeServices services;
  std::vector<std::unique_ptr<CFakeStep>> owned;
  CSchedulerTask* task = nullptr;
};

}  // namespace

// The task must stay quiet one second early, fire at 9:15:00, and then not repeat during the
// remaining seconds of the window.
TEST_F(TaskTick, FiresOnceInTheWindowWithTheHoldOff) {
  CFakeStep& step = NewStep();
  task->AddStep(&step);
  SetValues(RegularityDaily, {Daily(9, 15)});
  TickAt(9, 14, 59);
  EXPECT_EQ(step.Calls(), 0);
  TickAt(9, 15, 0);
  EXPECT_EQ(step.Calls(), 1);
  EXPECT_FALSE(task->IsRunning());
  for (int s = 1; s <= 15; ++s) TickAt(9, 15, s);
  EXPECT_EQ(step.Calls(), 1) << "the 60 s hold-off keeps the same minute from firing again";
  // Next day, same time.
  services.fake.SetLocal(2026, 3, 11, 9, 15, 0);
  // A full day in milliseconds, to bring the tick count past the hold-off along with the clock.
  services.fake.AddTicks(86400000);
  task->Tick();
  EXPECT_EQ(step.Calls(), 2);
}

// TickAt brings the count to 30000 ms, less than the 60 s hold-off. A task that has not fired yet
// must not be held back by such a low count.
TEST_F(TaskTick, FiresInTheFirstMinuteAfterTheSystemStarted) {
  CFakeStep& step = NewStep();
  task->AddStep(&step);
  SetValues(RegularityDaily, {Daily(9, 15)});
  services.fake.SetTicks(29000);
  TickAt(9, 15, 0);
  EXPECT_EQ(step.Calls(), 1);
  TickAt(9, 15, 1);
  EXPECT_EQ(step.Calls(), 1);
}

// The window reaches from 0 to 15 seconds after the moment: at 16 seconds nothing happens, at 15
// the task still fires. The first tick starts no hold-off because it did not fire.
TEST_F(TaskTick, LateInTheWindowStillFiresButNotAfterIt) {
  CFakeStep& step = NewStep();
  task->AddStep(&step);
  SetValues(RegularityDaily, {Daily(9, 15)});
  TickAt(9, 15, 16);
  EXPECT_EQ(step.Calls(), 0);
  SetValues(RegularityDaily, {Daily(9, 16)});
  TickAt(9, 16, 15);
  EXPECT_EQ(step.Calls(), 1);
}

// The duplicate 10:00 value must not cause a second run, neither in the same tick nor later in the
// window.
TEST_F(TaskTick, TwoMatchingValuesFireOnce) {
  CFakeStep& step = NewStep();
  task->AddStep(&step);
  SetValues(RegularityDaily, {Daily(10, 0), Daily(10, 0), Daily(11, 0)});
  for (int s = 0; s <= 15; ++s) TickAt(10, 0, s);
  EXPECT_EQ(step.Calls(), 1);
}

// The hourly value 30 matches at minute 30 of any hour, so setting the clock from 4:30 to 3:30
// makes it match again.
TEST_F(TaskTick, HoldOffCountsFromTheFiringTickCount) {
  CFakeStep& step = NewStep();
  task->AddStep(&step);
  SetValues(RegularityHourly, {30});
  TickAt(4, 30, 0);
  EXPECT_EQ(step.Calls(), 1);
  // The clock is moved back an hour (a time change): within 60 s of the firing nothing fires.
  services.fake.SetLocal(2026, 3, 10, 3, 30, 5);
  services.fake.AddTicks(5000);
  task->Tick();
  EXPECT_EQ(step.Calls(), 1);
  services.fake.SetLocal(2026, 3, 10, 3, 30, 10);
  // Together with the 5000 ms before, this is 60001 ms since the firing, just past the hold-off,
  // and the clock is still within the window.
  services.fake.AddTicks(55001);
  task->Tick();
  EXPECT_EQ(step.Calls(), 2);
}

// The tick that fires already makes the first call. TRUE keeps the same step current; FALSE on the
// third tick moves on to index 1, but the second step has to wait for the tick after that.
TEST_F(TaskTick, StepRepeatsWhileItReturnsTrueThenTheNextRuns) {
  CFakeStep& first = NewStep({TRUE, TRUE, FALSE});
  CFakeStep& second = NewStep();
  task->AddStep(&first);
  task->AddStep(&second);
  SetValues(RegularityDaily, {Daily(9, 15)});
  TickAt(9, 15, 0);
  EXPECT_TRUE(task->IsRunning());
  EXPECT_EQ(task->GetCurrentStep(), 0);
  TickAt(9, 15, 1);
  TickAt(9, 15, 2);
  EXPECT_EQ(first.Calls(), 3);
  EXPECT_EQ(second.Calls(), 0);
  EXPECT_EQ(task->GetCurrentStep(), 1);
  TickAt(9, 15, 3);
  EXPECT_EQ(second.Calls(), 1);
  EXPECT_FALSE(task->IsRunning());
}

// Each step finishes in one call, so the three run on three successive ticks. The 9:16 moment
// falls on the last of them and is not made up for afterwards.
TEST_F(TaskTick, OneStepPerTickAndAMomentMissedWhileRunning) {
  CFakeStep& a = NewStep();
  CFakeStep& b = NewStep();
  CFakeStep& c = NewStep();
  int order[3] = {0, 0, 0};
  int tick = 0;
  a.m_onExecute = [&](int) { order[0] = tick; };
  b.m_onExecute = [&](int) { order[1] = tick; };
  c.m_onExecute = [&](int) { order[2] = tick; };
  task->AddStep(&a);
  task->AddStep(&b);
  task->AddStep(&c);
  SetValues(RegularityHourly, {15, 16});
  // The comma operator sets the number before the tick runs, so the callbacks record the tick they
  // were called in.
  tick = 1, TickAt(9, 15, 14);
  tick = 2, TickAt(9, 15, 15);
  tick = 3, TickAt(9, 16, 0);  // value 16 matches now, but the task is still running: missed
  EXPECT_EQ(order[0], 1);
  EXPECT_EQ(order[1], 2);
  EXPECT_EQ(order[2], 3);
  EXPECT_FALSE(task->IsRunning());
  // The clock is inside the window of value 16 again, but the tick count has advanced only 3000 ms
  // since the firing.
  tick = 4, TickAt(9, 16, 1);
  EXPECT_EQ(a.Calls(), 1) << "still inside the 60 s hold-off of the firing at 9:15:14";
}

// An empty task still goes through a firing, which starts the hold-off even though there was
// nothing to execute.
TEST_F(TaskTick, TaskWithoutStepsFiresAndIsIdleAgain) {
  SetValues(RegularityDaily, {Daily(9, 15)});
  TickAt(9, 15, 0);
  EXPECT_FALSE(task->IsRunning());
  // It fired: the hold-off now holds it back even with a steps added.
  CFakeStep& step = NewStep();
  task->AddStep(&step);
  TickAt(9, 15, 1);
  EXPECT_EQ(step.Calls(), 0);
}

TEST_F(TaskTick, RemovingStepsOfARunningTaskMakesItIdle) {
  CFakeStep& first = NewStep({TRUE, TRUE});
  CFakeStep& second = NewStep();
  task->AddStep(&first);
  task->AddStep(&second);
  SetValues(RegularityDaily, {Daily(9, 15)});
  TickAt(9, 15, 0);
  ASSERT_TRUE(task->IsRunning());
  // RemoveStep returns the index the step had; removing one behind the current step does not stop
  // the run.
  EXPECT_EQ(task->RemoveStep(&second), 1);
  TickAt(9, 15, 1);  // first returns TRUE again
  EXPECT_TRUE(task->IsRunning());
  // This takes away the current and last step. The next tick finds nothing to execute and ends the
  // run, so the first step stays at two calls.
  task->RemoveStepAt(0);
  TickAt(9, 15, 2);
  EXPECT_FALSE(task->IsRunning());
  EXPECT_EQ(first.Calls(), 2);
  EXPECT_EQ(first.m_refs.load(), 0);
}

// The values would match at 9:15 as a daily or an hourly schedule, so it is the kind alone that
// keeps the task from firing.
TEST_F(TaskTick, KindsThatNeverFire) {
  CFakeStep& step = NewStep();
  task->AddStep(&step);
  for (int kind : {0, 6, 99}) {
    SetValues(kind, {0, Daily(9, 15), 15});
    TickAt(9, 15, 0);
  }
  EXPECT_EQ(step.Calls(), 0);
}

TEST_F(TaskTick, FixedMomentInThePastNeverFiresAndInTheFutureFiresOnce) {
  CFakeStep& step = NewStep();
  task->AddStep(&step);
  services.fake.SetLocal(2026, 3, 10, 9, 15, 0);
  CSchedulerTime now;
  services.fake.GetLocalNow(&now);
  // One moment lies 16 seconds back, a second beyond the window, and the other three seconds
  // ahead, so the loop should fire at s = 3.
  SetValues(RegularityFixed, {now.dwUtcSeconds - 16, now.dwUtcSeconds + 3});
  task->Tick();
  EXPECT_EQ(step.Calls(), 0);
  for (int s = 1; s <= 30; ++s) {
    // Only UTC advances here while the local time stays at 9:15:00, which shows that a fixed
    // moment is compared in UTC.
    services.fake.SetUtc(now.dwUtcSeconds + s);
    services.fake.AddTicks(1000);
    task->Tick();
  }
  EXPECT_EQ(step.Calls(), 1);
}

// Checks positions, identity and reference counts of the step list without any ticks, using a
// second task whose step must not be accepted as a position in the first.
TEST(TaskSteps, InsertRemoveAndIdentity) {
  CScopedFakeServices services;
  CSchedulerTask* task = new CSchedulerTask;
  task->AddRef();
  CSchedulerTask* other = new CSchedulerTask;
  other->AddRef();
  CFakeStep a, b, foreign;
  task->AddStep(&a);
  task->AddStep(&b);
  // A null step is ignored, so the count below is still 2.
  task->AddStep(nullptr);
  other->AddStep(&foreign);
  EXPECT_EQ(task->GetStepCount(), 2);

  task->InsertStep(&foreign, true);  // not ours: nothing
  task->InsertStep(nullptr, true);
  EXPECT_EQ(task->GetStepCount(), 2);

  // The flag true inserts before the given step and false after it. The list becomes a, new, b,
  // new, which is why index 1 is an empty step and b is found at index 2.
  task->InsertStep(&b, true);  // new empty step between a and b
  task->InsertStep(&b, false);  // and one after b
  ASSERT_EQ(task->GetStepCount(), 4);
  ISchedulerStep* s = nullptr;
  ASSERT_TRUE(task->GetStep(1, &s));
  EXPECT_EQ(s->GetType(), 0);
  ISchedulerTask* owner = nullptr;
  ASSERT_TRUE(s->GetTask(&owner));
  EXPECT_EQ(owner, static_cast<ISchedulerTask*>(task));
  // GetTask and GetStep both hand over a reference, and each must be released for the final counts
  // to reach zero.
  owner->Release();
  s->Release();
  ASSERT_TRUE(task->GetStep(2, &s));
  EXPECT_EQ(s, static_cast<ISchedulerStep*>(&b));
  s->Release();

  // With four steps the valid indexes are 0 to 3; an index outside them or a null output makes
  // GetStep return false.
  EXPECT_FALSE(task->GetStep(4, &s));
  EXPECT_FALSE(task->GetStep(-1, &s));
  EXPECT_FALSE(task->GetStep(0, nullptr));
  // A step of another task gives -1, while a removed step gives the index it had.
  EXPECT_EQ(task->RemoveStep(&foreign), -1);
  EXPECT_EQ(task->RemoveStep(&a), 0);
  EXPECT_EQ(a.m_refs.load(), 0);

  // The inserted steps hold the task; ReleaseSteps breaks the cycle and the last Release frees it.
  task->ReleaseSteps();
  EXPECT_EQ(task->GetStepCount(), 0);
  EXPECT_EQ(b.m_refs.load(), 0);
  EXPECT_EQ(task->Release(), 0u);
  other->ReleaseSteps();
  EXPECT_EQ(other->Release(), 0u);
}

// Resetting reaches both steps once and leaves them in the list.
TEST(TaskSteps, ResetStepsResetsEveryStepInOrder) {
  CScopedFakeServices services;
  CSchedulerTask* task = new CSchedulerTask;
  task->AddRef();
  CFakeStep a, b;
  task->AddStep(&a);
  task->AddStep(&b);
  task->ResetSteps();
  EXPECT_EQ(a.m_resets.load(), 1);
  EXPECT_EQ(b.m_resets.load(), 1);
  EXPECT_EQ(task->GetStepCount(), 2);
  task->ReleaseSteps();
  EXPECT_EQ(task->Release(), 0u);
}

// Checks interface lookup, the name and the copying of values on a task without steps, so no
// ReleaseSteps is needed before the last Release.
TEST(TaskFaces, QueryInterfaceNameAndValues) {
  CSchedulerTask* task = new CSchedulerTask;
  task->AddRef();
  void* p = nullptr;
  EXPECT_EQ(task->QueryInterface(IID_ISchedulerTask, nullptr), E_INVALIDARG);
  EXPECT_EQ(task->QueryInterface(IID_ISchedulerStep, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  ASSERT_EQ(task->QueryInterface(IID_IUnknown, &p), S_OK);
  // The query raised the count to 2, so this Release leaves the test's own reference.
  EXPECT_EQ(static_cast<IUnknown*>(p)->Release(), 1u);
  EXPECT_EQ(task->GetName(), "");
  task->SetName("Task 1");
  // A null name is ignored and the earlier one stays.
  task->SetName(nullptr);
  EXPECT_EQ(task->GetName(), "Task 1");
  EXPECT_EQ(task->GetType(), 0);
  EXPECT_FALSE(task->IsRunning());
  CDWordArray values;
  values.Add(5);
  values.Add(7);
  task->SetValues(values);
  // The task must have copied the values, so emptying the caller's array does not affect it.
  values.RemoveAll();
  ASSERT_EQ(task->GetValues()->GetSize(), 2);
  EXPECT_EQ(task->GetValues()->GetAt(1), 7u);
  EXPECT_EQ(task->Release(), 0u);
}
