// The scheduler file, written at stop and read at start by the engine on its real thread.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "scheduler/DialUpStep.h"
#include "scheduler/ISchedulerStep.h"
#include "scheduler/PerformDownloadStep.h"
#include "scheduler/PlaySoundStep.h"
#include "scheduler/Regularity.h"
#include "scheduler/SchedulerStep.h"
#include "scheduler/SchedulerTask.h"
#include "scheduler/StartProgramStep.h"
#include "scheduler/TurnOffStep.h"
#include "scheduler/support/EngineRunner.h"
#include "scheduler/support/FakeSchedulerServices.h"

namespace {

// Most tests let one engine write the file as it stops, or write the text by hand, then start an
// engine on it and check the tasks it built. CEngineRunner bounds an engine's life: Stop or the
// end of its block comes before the test reads the written file. Comparisons go through Lines and
// HasInOrder, which ignore layout, while AllLinesEndCrCrLf and whole-text comparisons cover the
// exact bytes.
CSchedulerStep* AddStep(CSchedulerTask* task, int type) {
  CSchedulerStep* step = new CSchedulerStep(task);
  step->SetType(type);
  task->AddStep(step);
  return step;
}

// The caller gets one reference and releases it once the engine has taken the task.
CSchedulerTask* NewTask(const char* name, int kind, std::vector<DWORD> values) {
  CSchedulerTask* task = new CSchedulerTask;
  task->AddRef();
  task->SetName(name);
  task->SetType(kind);
  CDWordArray a;
  for (DWORD v : values) a.Add(v);
  task->SetValues(a);
  return task;
}

// The lines of the file without their indent and line ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    size_t b = line.find_first_not_of('\t');
    size_t e = line.find_last_not_of('\r');
    // Splitting at LF leaves the CRs on the line: two tabs, "}" and CR CR give "}". A tab followed
    // by CR has its first non-tab at 1 and its last non-CR at 0, so e < b and the line counts as
    // empty.
    lines.push_back(b == std::string::npos || e == std::string::npos || e < b ? "" : line.substr(b, e - b + 1));
  }
  return lines;
}

// True when every line ends with CR CR LF.
bool AllLinesEndCrCrLf(const std::string& text) {
  // Empty text and a last line without LF both fail.
  if (text.empty() || text.back() != '\n') return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    // The i < 2 test keeps the two look-backs inside the text.
    if (i < 2 || text[i - 1] != '\r' || text[i - 2] != '\r') return false;
    // Exactly two: a third CR before the LF fails as well.
    if (i >= 3 && text[i - 3] == '\r') return false;
  }
  return true;
}

// True when the expected lines appear in this order (other lines may come between them).
::testing::AssertionResult HasInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  // Each match uses up its line, so two expected "}" need two such lines. For lines A, X, B the
  // list A, B passes, while B, A fails because the search for A starts after B.
  size_t at = 0;
  for (const std::string& want : expected) {
    while (at < lines.size() && lines[at] != want) ++at;
    if (at == lines.size()) return ::testing::AssertionFailure() << "missing or out of order: " << want;
    ++at;
  }
  return ::testing::AssertionSuccess();
}

class SchedulerFile : public ::testing::Test {
protected:
  void SetUp() override {
    folder = TestWorkFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    services.fake.SetFolder(folder.c_str());
    path = folder + "TWSched.sch";
  }
  CScopedFakeServices services;
  std::string folder;
  std::string path;
};

}  // namespace

TEST_F(SchedulerFile, PathIsTheProgramFolderAndTheFileName) {
  EXPECT_EQ(std::string(CSchedulerEngine::GetSchedulerFilePath()), path);
  // No backslash at the end here, unlike the folder used above: the separator is added when it is
  // missing.
  services.fake.SetFolder("C:\\Programs\\Tarnwick");
  EXPECT_EQ(std::string(CSchedulerEngine::GetSchedulerFilePath()), "C:\\Programs\\Tarnwick\\TWSched.sch");
}

TEST_F(SchedulerFile, EveryStepKindIsWrittenAndReadBackByteForByte) {
  DWORD daily = 0, weekly = 0;
  PackDailyValue(9, 15, &daily);
  // A weekly value in a daily task: values are stored as plain numbers, whatever the task's type.
  PackWeeklyValue(6, 23, 59, &weekly);
  CSchedulerTask* every = NewTask("Every kind", RegularityDaily, {daily, weekly});
  AddStep(every, StepNone);
  // The cast relies on GetKind giving the object that matches the type, which AddStep has already
  // set.
  auto* dial = static_cast<CDialUpStep*>(AddStep(every, StepDialUp)->GetKind());
  dial->m_iRetry = 3;
  dial->m_iDelay = 20;
  AddStep(every, StepHangUp);
  auto* program = static_cast<CStartProgramStep*>(AddStep(every, StepStartProgram)->GetKind());
  program->m_csProgram = "C:\\Program Files\\Tool\\tool.exe";
  program->m_csArguments = "-x \"a b\"";
  program->m_csFolder = "C:\\Work";
  static_cast<CPlaySoundStep*>(AddStep(every, StepPlaySound)->GetKind())->m_csSoundFile = "C:\\Sounds\\ding.wav";
  CSchedulerStep* download = AddStep(every, StepPerformDownload);
  CDWordArray ids;
  ids.Add(12);
  ids.Add(7);
  // Above 2147483647, so a signed 32-bit conversion on the way out or in would change it.
  ids.Add(4000000000u);
  download->SetDownloadIDs(ids);
  static_cast<CTurnOffStep*>(AddStep(every, StepTurnOff)->GetKind())->m_nHowToTurnOff = 1;
  AddStep(every, StepExit);
  // A type without settings of its own here; the number alone has to survive the round trip.
  AddStep(every, 9);
  CSchedulerTask* noSteps = NewTask("No steps", RegularityFixed, {1780000000u});
  CSchedulerTask* noValues = NewTask("No values", RegularityNone, {});
  AddStep(noValues, StepPerformDownload);

  std::string first;
  {
    CEngineRunner run;
    ASSERT_NE(run.engine, nullptr);
    EXPECT_EQ(run.engine->GetTaskCount(), 0);
    for (CSchedulerTask* t : {every, noSteps, noValues}) {
      EXPECT_TRUE(run.engine->AddTask(t));
      t->Release();  // the engine holds them now
    }
    // The file is written at the stop, so reading it has to wait for this.
    run.Stop();
    ASSERT_TRUE(ReadWholeFile(path, &first));
  }
  EXPECT_TRUE(AllLinesEndCrCrLf(first));
  std::vector<std::string> lines = Lines(first);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "TW");
  EXPECT_EQ(lines.back(), "}");
  // The groups come depth first, steps before regularity. The step of type 5 also writes iDuration
  // 0 and iDurationUnits 1, which the test never set, so a changed default shows here. Keys are
  // compared letter for letter, HoToTurnOff included, and a renamed key fails.
  EXPECT_TRUE(HasInOrder(lines, {
      "TW", "{", "SCHEDULER", "{", "SCH_ACTION", "{", "sName : |Every kind|", "SCH_STEPS", "{",
      "SCH_STEP", "{", "StepType : |0|", "}",
      "SCH_STEP", "{", "StepType : |1|", "iRetry : |3|", "iDelay : |20|", "}",
      "SCH_STEP", "{", "StepType : |2|", "}",
      "SCH_STEP", "{", "StepType : |3|", "csProgram : |C:\\Program Files\\Tool\\tool.exe|",
      "csArguments : |-x \"a b\"|", "csFolder : |C:\\Work|", "}",
      "SCH_STEP", "{", "StepType : |4|", "csSoundFile : |C:\\Sounds\\ding.wav|", "}",
      "SCH_STEP", "{", "StepType : |5|", "iDuration : |0|", "iDurationUnits : |1|", "SCH_DNL_LIST", "{",
      "SCH_DNL", "{", "ID : |12|", "}", "SCH_DNL", "{", "ID : |7|", "}", "SCH_DNL", "{", "ID : |4000000000|", "}",
      "}", "}",
      "SCH_STEP", "{", "StepType : |6|", "HoToTurnOff : |1|", "}",
      "SCH_STEP", "{", "StepType : |7|", "}",
      "SCH_STEP", "{", "StepType : |9|", "}",
      "}", "SCH_REGUL", "{", "eType : |3|", "SCH_REGUL_VALUE", "{", "dwValue : |" + std::to_string(daily) + "|", "}",
      "SCH_REGUL_VALUE", "{", "dwValue : |" + std::to_string(weekly) + "|", "}", "}", "}",
      "SCH_ACTION", "{", "sName : |No steps|", "SCH_STEPS", "{", "}", "SCH_REGUL", "{", "eType : |1|",
      "SCH_REGUL_VALUE", "{", "dwValue : |1780000000|", "}", "}", "}",
      "SCH_ACTION", "{", "sName : |No values|", "SCH_STEPS", "{", "SCH_STEP", "{", "StepType : |5|",
      "iDuration : |0|", "iDurationUnits : |1|", "SCH_DNL_LIST", "{", "}", "}", "}",
      "SCH_REGUL", "{", "eType : |0|", "}", "}", "}", "}"}));

  // Read back: the same tasks, and written again to the same bytes.
  CEngineRunner run;
  // The engine made just above has loaded the file by now; tasks keep the order in which they were
  // added.
  ASSERT_EQ(run.engine->GetTaskCount(), 3);
  ISchedulerTask* t = nullptr;
  ASSERT_TRUE(run.engine->GetTask(0, &t));
  EXPECT_EQ(t->GetName(), "Every kind");
  EXPECT_EQ(t->GetType(), RegularityDaily);
  ASSERT_EQ(t->GetValues()->GetSize(), 2);
  EXPECT_EQ(t->GetValues()->GetAt(1), weekly);
  ASSERT_EQ(t->GetStepCount(), 9);
  const int types[] = {0, 1, 2, 3, 4, 5, 6, 7, 9};
  for (int i = 0; i < 9; ++i) {
    ISchedulerStep* s = nullptr;
    ASSERT_TRUE(t->GetStep(i, &s));
    EXPECT_EQ(s->GetType(), types[i]);
    if (types[i] == StepStartProgram) {
      // Two casts: from the interface to the step class, then from its kind to the class that
      // belongs to this type.
      auto* p = static_cast<CStartProgramStep*>(static_cast<CSchedulerStep*>(s)->GetKind());
      EXPECT_EQ(p->m_csProgram, "C:\\Program Files\\Tool\\tool.exe");
      EXPECT_EQ(p->m_csArguments, "-x \"a b\"");
    }
    if (types[i] == StepPerformDownload) {
      ASSERT_EQ(s->GetDownloadIDs()->GetSize(), 3);
      EXPECT_EQ(s->GetDownloadIDs()->GetAt(2), 4000000000u);
    }
    // GetStep hands out a counted reference on every pass.
    s->Release();
  }
  t->Release();
  ASSERT_TRUE(run.engine->GetTask(1, &t));
  EXPECT_EQ(t->GetName(), "No steps");
  EXPECT_EQ(t->GetStepCount(), 0);
  t->Release();
  run.Stop();
  std::string second;
  ASSERT_TRUE(ReadWholeFile(path, &second));
  // Catches what HasInOrder lets through, such as an extra line between two expected ones.
  EXPECT_EQ(second, first);
  // A file that loads in full is not copied aside.
  EXPECT_EQ(GetFileAttributesA((path + ".bad").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(SchedulerFile, CorruptTaskInTheMiddleKeepsTheOthersAndTheFileIsKeptAside) {
  // Of the four SCH_ACTION groups two survive. "Second" is dropped whole because its type 1 step
  // has iRetry but no iDelay; "No regularity" is dropped for want of SCH_REGUL. "Third" has no
  // SCH_STEPS and is kept with no steps, and NOT_A_TASK is passed over.
  const std::string text =
      "TW\r\n{\r\n"
      "\tSCHEDULER\r\n\t{\r\n"
      "\t\tSCH_ACTION\r\n\t\t{\r\n\t\t\tsName : |First|\r\n"
      "\t\t\tSCH_STEPS\r\n\t\t\t{\r\n"
      "\t\t\t\tSCH_STEP\r\n\t\t\t\t{\r\n\t\t\t\t\tStepType : |9|\r\n\t\t\t\t}\r\n"
      "\t\t\t\tOTHER\r\n\t\t\t\t{\r\n\t\t\t\t\tStepType : |2|\r\n\t\t\t\t}\r\n"
      "\t\t\t}\r\n"
      "\t\t\tSCH_REGUL\r\n\t\t\t{\r\n\t\t\t\teType : |2|\r\n"
      "\t\t\t\tSCH_REGUL_VALUE\r\n\t\t\t\t{\r\n\t\t\t\t}\r\n"
      "\t\t\t\tSCH_REGUL_VALUE\r\n\t\t\t\t{\r\n\t\t\t\t\tdwValue : |3x|\r\n\t\t\t\t}\r\n"
      "\t\t\t\tSCH_REGUL_VALUE\r\n\t\t\t\t{\r\n\t\t\t\t\tdwValue : |30|\r\n\t\t\t\t}\r\n"
      "\t\t\t}\r\n\t\t}\r\n"
      "\t\tNOT_A_TASK\r\n\t\t{\r\n\t\t\tsName : |Skipped|\r\n\t\t}\r\n"
      "\t\tSCH_ACTION\r\n\t\t{\r\n\t\t\tsName : |Second|\r\n"
      "\t\t\tSCH_STEPS\r\n\t\t\t{\r\n"
      "\t\t\t\tSCH_STEP\r\n\t\t\t\t{\r\n\t\t\t\t\tStepType : |1|\r\n\t\t\t\t\tiRetry : |5|\r\n\t\t\t\t}\r\n"
      "\t\t\t}\r\n"
      "\t\t\tSCH_REGUL\r\n\t\t\t{\r\n\t\t\t\teType : |3|\r\n\t\t\t}\r\n\t\t}\r\n"
      "\t\tSCH_ACTION\r\n\t\t{\r\n\t\t\tsName : |Third|\r\n"
      "\t\t\tSCH_REGUL\r\n\t\t\t{\r\n\t\t\t\teType : |4|\r\n\t\t\t}\r\n\t\t}\r\n"
      "\t\tSCH_ACTION\r\n\t\t{\r\n\t\t\tsName : |No regularity|\r\n\t\t}\r\n"
      "\t}\r\n}\r\n";
  ASSERT_TRUE(WriteWholeFile(path, text));
  {
    CEngineRunner run;
    ASSERT_EQ(run.engine->GetTaskCount(), 2);
    ISchedulerTask* t = nullptr;
    ASSERT_TRUE(run.engine->GetTask(0, &t));
    EXPECT_EQ(t->GetName(), "First");
    EXPECT_EQ(t->GetType(), RegularityHourly);
    ASSERT_EQ(t->GetValues()->GetSize(), 1) << "values without a number are skipped";
    // Three value groups go in: one without dwValue, one with "3x", which is not read as 3, and
    // one with 30.
    EXPECT_EQ(t->GetValues()->GetAt(0), 30u);
    ASSERT_EQ(t->GetStepCount(), 1) << "only SCH_STEP children are steps";
    ISchedulerStep* s = nullptr;
    ASSERT_TRUE(t->GetStep(0, &s));
    EXPECT_EQ(s->GetType(), 9);
    s->Release();
    t->Release();
    ASSERT_TRUE(run.engine->GetTask(1, &t));
    EXPECT_EQ(t->GetName(), "Third");
    EXPECT_EQ(t->GetStepCount(), 0);
    t->Release();
  }
  std::string aside, written;
  // The copy holds the original bytes; the file itself has been written again at the stop, with
  // the surviving tasks.
  ASSERT_TRUE(ReadWholeFile(path + ".bad", &aside));
  EXPECT_EQ(aside, text);
  ASSERT_TRUE(ReadWholeFile(path, &written));
  std::vector<std::string> lines = Lines(written);
  EXPECT_TRUE(HasInOrder(lines, {"sName : |First|", "StepType : |9|", "eType : |2|", "dwValue : |30|", "sName : |Third|"}));
  // With a single expected line, a failure means that the line is nowhere in the file.
  EXPECT_FALSE(HasInOrder(lines, {"sName : |Second|"}));
}

TEST_F(SchedulerFile, UnreadableFileGivesNoTasksAndIsKeptAside) {
  // A group opens without a name and no group is ever closed, so even the readable sName inside
  // gives no task.
  const std::string text = "TW\r\n{\r\n\tSCHEDULER\r\n\t{\r\n\t\t{\r\n\t\tsName : |Lost|\r\n";
  ASSERT_TRUE(WriteWholeFile(path, text));
  {
    CEngineRunner run;
    EXPECT_EQ(run.engine->GetTaskCount(), 0);
    EXPECT_FALSE(run.engine->HasTasks());
  }
  std::string aside, written;
  ASSERT_TRUE(ReadWholeFile(path + ".bad", &aside));
  EXPECT_EQ(aside, text);
  ASSERT_TRUE(ReadWholeFile(path, &written));
  // The stop still writes a well-formed file with an empty group, so the next start has something
  // it can read.
  EXPECT_TRUE(HasInOrder(Lines(written), {"TW", "{", "SCHEDULER", "{", "}", "}"}));
}

TEST_F(SchedulerFile, NoFileOrNoSchedulerGroupGivesAnEmptyListAndAnEmptyGroupAtStop) {
  {
    CEngineRunner run;
    EXPECT_EQ(run.engine->GetTaskCount(), 0);
  }
  std::string written;
  ASSERT_TRUE(ReadWholeFile(path, &written));
  EXPECT_TRUE(HasInOrder(Lines(written), {"TW", "{", "SCHEDULER", "{", "}", "}"}));
  EXPECT_TRUE(AllLinesEndCrCrLf(written));
  // A missing file is a normal first start, with nothing to keep aside.
  EXPECT_EQ(GetFileAttributesA((path + ".bad").c_str()), INVALID_FILE_ATTRIBUTES);

  // A well-formed file with bare LF line ends and no SCHEDULER group. It too gives an empty list,
  // and the stop writes the file from the tasks alone, so OTHER is not carried over.
  ASSERT_TRUE(WriteWholeFile(path, "TW\n{\n\tOTHER\n\t{\n\t}\n}\n"));
  {
    CEngineRunner run;
    EXPECT_EQ(run.engine->GetTaskCount(), 0);
  }
  ASSERT_TRUE(ReadWholeFile(path, &written));
  EXPECT_TRUE(HasInOrder(Lines(written), {"SCHEDULER", "{", "}"}));
  EXPECT_FALSE(HasInOrder(Lines(written), {"OTHER"}));
}

TEST_F(SchedulerFile, NamesAndPathsWithTheFormatsOwnCharactersReadBack) {
  // A '|' inside the value must not end it, although '|' also closes every value in the file.
  const char* name = "Backup {nightly} | 100% done";
  const char* program = "C:\\Tools {x}\\run|me.exe";
  // "}{" would close the step early if braces inside values counted as structure, and %20 would
  // turn into a space if the reader decoded what the writer had not encoded.
  const char* arguments = "-a \"b c\" %20 }{";
  {
    CEngineRunner run;
    CSchedulerTask* task = NewTask(name, RegularityHourly, {5});
    auto* p = static_cast<CStartProgramStep*>(AddStep(task, StepStartProgram)->GetKind());
    p->m_csProgram = program;
    p->m_csArguments = arguments;
    // Follows the odd values in the file, so a reader that lost its place in them would lose this
    // task.
    CSchedulerTask* after = NewTask("After", RegularityHourly, {6});
    ASSERT_TRUE(run.engine->AddTask(task));
    ASSERT_TRUE(run.engine->AddTask(after));
    // The engine keeps the tasks; leaving the block stops it and writes the file that the next
    // engine reads.
    task->Release();
    after->Release();
  }
  CEngineRunner run;
  ASSERT_EQ(run.engine->GetTaskCount(), 2) << "the task after the odd values is not lost";
  ISchedulerTask* t = nullptr;
  ASSERT_TRUE(run.engine->GetTask(0, &t));
  EXPECT_EQ(t->GetName(), name);
  ISchedulerStep* s = nullptr;
  ASSERT_TRUE(t->GetStep(0, &s));
  auto* p = static_cast<CStartProgramStep*>(static_cast<CSchedulerStep*>(s)->GetKind());
  EXPECT_EQ(p->m_csProgram, program);
  EXPECT_EQ(p->m_csArguments, arguments);
  s->Release();
  t->Release();
  ASSERT_TRUE(run.engine->GetTask(1, &t));
  EXPECT_EQ(t->GetName(), "After");
  t->Release();
}

TEST_F(SchedulerFile, TasksReadAtTheStartAreCountedWhenAskedStraightAway) {
  const char text[] = "TW\r\n{\r\n\tSCHEDULER\r\n\t{\r\n\t\tSCH_ACTION\r\n\t\t{\r\n"
                      "\t\t\tsName : |Nightly|\r\n"
                      "\t\t\tSCH_REGUL\r\n\t\t\t{\r\n\t\t\t\teType : |3|\r\n\t\t\t}\r\n"
                      "\t\t}\r\n\t}\r\n}\r\n";
  ASSERT_TRUE(WriteWholeFile(path, text));
  // Made without CEngineRunner, so that nothing comes between Start and the first question.
  CSchedulerEngine* engine = static_cast<CSchedulerEngine*>(StartSchedulerEngine());
  ASSERT_NE(engine, nullptr);
  engine->Start();
  // Asked before the engine thread has necessarily read its file (as the main window does when it is
  // closed right after the start): the answer waits for the file.
  EXPECT_TRUE(engine->HasTasks());
  EXPECT_EQ(engine->GetTaskCount(), 1);
  engine->Stop();
  // The wait comes before the Release, because the thread object owns this handle and closes it
  // when it is destroyed.
  EXPECT_EQ(WaitForSingleObject(engine->m_hThread, 20000), WAIT_OBJECT_0);
  engine->Release();
}
