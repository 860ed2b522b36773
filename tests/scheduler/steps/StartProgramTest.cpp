// The Start program step runs a real small program ("step helper.exe", built beside this test) that
// reports its command line and current folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "scheduler/StartProgramStep.h"
#include "scheduler/support/FakeSchedulerServices.h"
#include "support/WaitUntil.h"

namespace {

std::string ThisFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path);
  return s.substr(0, s.rfind('\\') + 1);
}

// The folder comes from the environment when it is set and not empty, otherwise from the test
// program's place. The result ends in a backslash, so names can be appended.
std::string WorkFolder() {
  const char* w = getenv("TW_TEST_WORK_WIN");
  std::string s = w && *w ? w : ThisFolder();
  if (s.back() != '\\') s += '\\';
  return s;
}

std::string Lowered(std::string s) {
  // tolower is undefined for negative values, which a plain char above 127 can have, hence the
  // cast to unsigned char.
  for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  // A current folder may be reported without its last backslash, so "C:\Work\" and "c:\work" have
  // to compare equal.
  if (!s.empty() && s.back() == '\\') s.pop_back();
  return s;
}

class StartProgram : public ::testing::Test {
protected:
  void SetUp() override {
    helper = ThisFolder() + "step helper.exe";
    ASSERT_NE(GetFileAttributesA(helper.c_str()), INVALID_FILE_ATTRIBUTES) << helper;
    // Each test gets its own report name. The old file is deleted first, or Report could read the
    // result of an earlier run.
    out = WorkFolder() + "helper-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    DeleteFileA(out.c_str());
    // The started helper inherits this environment and learns from it where to write, so the
    // variable must be set before Execute.
    SetEnvironmentVariableA("TW_SCHED_HELPER_OUT", out.c_str());
  }
  void TearDown() override { SetEnvironmentVariableA("TW_SCHED_HELPER_OUT", nullptr); }

  // Waits (bounded) for the helper's report: its command line and its current folder.
  bool Report(std::string* commandLine, std::string* folder) {
    // Execute does not wait for the program, so the report is polled for. The two lines are read
    // in the order command line, then folder.
    return WaitUntil([&] {
      std::ifstream f(out, std::ios::binary);
      if (!f) return false;
      std::getline(f, *commandLine);
      std::getline(f, *folder);
      return true;
    });
  }

  CScopedFakeServices services;
  std::string helper;
  std::string out;
};

}  // namespace

TEST(StartProgramCommandLine, QuotesAPathWithBlanks) {
  // The blank after the path is there even with no arguments.
  EXPECT_EQ(CStartProgramStep::BuildCommandLine("C:\\Tools\\run.exe", ""), "C:\\Tools\\run.exe ");
  EXPECT_EQ(CStartProgramStep::BuildCommandLine("C:\\Tools\\run.exe", "-a b"), "C:\\Tools\\run.exe -a b");
  EXPECT_EQ(CStartProgramStep::BuildCommandLine("C:\\My Tools\\run.exe", "-a"), "\"C:\\My Tools\\run.exe\" -a");
  // Quotes that were typed in are kept and not doubled, and they stay even where the path has no
  // blanks, as in the next case. ProgramFile does the opposite and strips them to get the bare
  // file path.
  EXPECT_EQ(CStartProgramStep::BuildCommandLine("\"C:\\My Tools\\run.exe\"", "-a"), "\"C:\\My Tools\\run.exe\" -a");
  EXPECT_EQ(CStartProgramStep::BuildCommandLine("\"C:\\Tools\\run.exe\"", "-a"), "\"C:\\Tools\\run.exe\" -a");
  EXPECT_EQ(CStartProgramStep::ProgramFile("\"C:\\My Tools\\run.exe\""), "C:\\My Tools\\run.exe");
  EXPECT_EQ(CStartProgramStep::ProgramFile("C:\\My Tools\\run.exe"), "C:\\My Tools\\run.exe");
}

TEST_F(StartProgram, PathWithBlanksIsQuotedAndArgumentsFollow) {
  CStartProgramStep step;
  step.m_csProgram = helper.c_str();
  step.m_csArguments = "first \"second arg\"";
  step.m_csFolder = WorkFolder().c_str();
  // False means that the step is finished, although the program may still be starting.
  EXPECT_FALSE(step.Execute());
  std::string line, folder;
  ASSERT_TRUE(Report(&line, &folder));
  EXPECT_EQ(line, "\"" + helper + "\" first \"second arg\"");
  EXPECT_EQ(Lowered(folder), Lowered(WorkFolder()));
}

TEST_F(StartProgram, APathTypedInQuotesStartsTheProgram) {
  CStartProgramStep step;
  step.m_csProgram = ("\"" + helper + "\"").c_str();
  step.m_csArguments = "-x";
  EXPECT_FALSE(step.Execute());
  std::string line, folder;
  ASSERT_TRUE(Report(&line, &folder));
  EXPECT_EQ(line, "\"" + helper + "\" -x");
}

TEST_F(StartProgram, EmptyArgumentsLeaveOneBlankAfterThePath) {
  CStartProgramStep step;
  step.m_csProgram = helper.c_str();
  step.m_csFolder = WorkFolder().c_str();
  EXPECT_FALSE(step.Execute());
  std::string line, folder;
  ASSERT_TRUE(Report(&line, &folder));
  EXPECT_EQ(line, "\"" + helper + "\" ");
}

TEST_F(StartProgram, EmptyWorkingFolderInheritsOurs) {
  std::string sub = WorkFolder() + "cwd";
  // The result is not checked because the folder may be left from an earlier run; the ASSERT on
  // entering it catches a real failure.
  CreateDirectoryA(sub.c_str(), nullptr);
  char previous[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(sub.c_str()));
  CStartProgramStep step;
  step.m_csProgram = helper.c_str();
  EXPECT_FALSE(step.Execute());
  // The child gets its current folder when it is created, so ours can be restored straight after
  // Execute. It must happen before the ASSERT below, which could leave the function and keep later
  // tests in the wrong folder.
  SetCurrentDirectoryA(previous);
  std::string line, folder;
  ASSERT_TRUE(Report(&line, &folder));
  EXPECT_EQ(Lowered(folder), Lowered(sub));
}

TEST_F(StartProgram, AProgramThatCannotStartIsDoneSilently) {
  CStartProgramStep step;
  // A file that does not exist and a step with no program at all both end as done, so a bad entry
  // does not hold up the steps after it.
  step.m_csProgram = (WorkFolder() + "no such program.exe").c_str();
  EXPECT_FALSE(step.Execute());
  CStartProgramStep empty;
  EXPECT_FALSE(empty.Execute());
}
