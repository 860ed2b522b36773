// Saving and loading property-tree files: bytes on disk, replacing the old file only after a complete
// write, and loads that fail without touching the tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <direct.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "core/PropertyTree.h"
#include "core/proptree/TreeDump.h"

namespace {

// Without the environment variable the files go into the current directory.
std::string WorkPath(const char* name) {
  const char* work = std::getenv("TW_TEST_WORK");
  std::string base = work ? work : ".";
  return base + "/" + name;
}

// Binary mode keeps each carriage return, which the byte comparisons depend on. A file that cannot
// be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is closed when the function ends, so the data is on disk before the caller loads the
// file.
void WriteAll(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

bool Exists(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// The result is ignored, so a folder left by an earlier run does no harm.
void MakeDir(const std::string& path) {
#ifdef _WIN32
  _mkdir(path.c_str());
#else
  mkdir(path.c_str(), 0700);
#endif
}

// Each group is closed again, so the cursor ends where it began and a caller can go on adding at
// that level.
void BuildList(CPropertyTree& tree, int count) {
  for (int i = 0; i < count; i++) {
    tree.BeginGroup("DOWNLOAD");
    tree.AddNumber("ID", static_cast<UINT>(i));
    CString url;
    url.Format("http://host/file%d.zip?a=|%d|&b={%%}", i, i);
    tree.AddString("URL", url);
    tree.AddString("Comment", "line one\r\nline two");
    tree.EndGroup();
  }
}

// Adds up the progress calls, so a test can check that starting and closing come in pairs and how
// far the steps went.
class RecordingProgress : public IPropertyTreeProgress {
public:
  void Start(UINT id, DWORD range) override { starts++; caption = id; this->range = range; }
  void Advance(DWORD n) override { advanced += n; }
  void Close() override { closes++; }
  int starts = 0, closes = 0;
  UINT caption = 0;
  DWORD range = 0, advanced = 0;
};

}  // namespace

TEST(PropertyTreeFile, SavedBytesUseCrCrLfAndLoadBack) {
  std::string path = WorkPath("seven.lst");
  CPropertyTree tree;
  tree.BeginGroup("A");
  tree.AddNumber("x", 1);
  tree.EndGroup();
  ASSERT_TRUE(tree.SaveToFile(path.c_str()));
  // Each line ends in two carriage returns and a line feed on disk. The ValueEscapes line is
  // written by the save itself and does not appear in the tree loaded below.
  EXPECT_EQ(ReadAll(path),
            "TW\r\r\n{\r\r\n\tValueEscapes : |1|\r\r\n\tA\r\r\n\t{\r\r\n\t\tx : |1|\r\r\n\t}\r\r\n}\r\r\n");
  EXPECT_FALSE(Exists(path + ".tmp"));
  CPropertyTree back;
  ASSERT_TRUE(back.LoadFromFile(path.c_str()));
  EXPECT_EQ(DumpTree(*back.GetRoot()), "TW{A{x=1}}");
}

TEST(PropertyTreeFile, RoundTripReplacesAnExistingFile) {
  std::string path = WorkPath("list.lst");
  // The old text is no valid tree, so the load below succeeds only if the save replaced it.
  WriteAll(path, "old contents that are much longer than nothing at all");
  CPropertyTree tree;
  BuildList(tree, 20);
  tree.AddNumber("Max", 4294967295u);
  ASSERT_TRUE(tree.SaveToFile(path.c_str()));
  CPropertyTree back;
  ASSERT_TRUE(back.LoadFromFile(path.c_str()));
  EXPECT_EQ(DumpTree(*back.GetRoot()), DumpTree(*tree.GetRoot()));
  int max = 0;
  ASSERT_TRUE(back.GetNumber("Max", &max));
  EXPECT_EQ(static_cast<unsigned int>(max), 4294967295u);
}

TEST(PropertyTreeFile, AnOldUnmarkedFileLoadsAsBefore) {
  std::string path = WorkPath("old.lst");
  // There is no ValueEscapes line in this file, so "%20" must come back as those three characters
  // and not be decoded.
  WriteAll(path,
           "TW\r\r\n{\r\r\n\tDOWNLOAD\r\r\n\t{\r\r\n\t\tURL : |http://h/a%20b.zip|\r\r\n"
           "\t\tSize : |1024|\r\r\n\t}\r\r\n}\r\r\n");
  CPropertyTree tree;
  ASSERT_TRUE(tree.LoadFromFile(path.c_str()));
  EXPECT_EQ(DumpTree(*tree.GetRoot()), "TW{DOWNLOAD{URL=http://h/a%20b.zip,Size=1024}}");
}

TEST(PropertyTreeFile, AFileThatDoesNotParseChangesNothing) {
  std::string path = WorkPath("broken.lst");
  // A value without a name makes the parse fail after the DOWNLOAD group has already been opened.
  // Nothing read up to that point may reach the tree.
  std::string broken = "TW\r\r\n{\r\r\n\tDOWNLOAD\r\r\n\t{\r\r\n\t\t|orphan value|\r\r\n\t}\r\r\n}\r\r\n";
  WriteAll(path, broken);
  CPropertyTree tree;
  BuildList(tree, 2);
  // Moves the cursor off the root, so that the test also shows that a failed load leaves the
  // cursor in its group.
  tree.EnterGroup("DOWNLOAD");
  std::string before = DumpTree(*tree.GetRoot());
  EXPECT_FALSE(tree.LoadFromFile(path.c_str()));
  EXPECT_EQ(DumpTree(*tree.GetRoot()), before);
  EXPECT_STREQ(tree.GetCurrentGroup()->m_csName, "DOWNLOAD");
  EXPECT_EQ(ReadAll(path), broken);

  EXPECT_FALSE(tree.LoadFromFile(WorkPath("missing.lst").c_str()));
  EXPECT_FALSE(tree.LoadFromFile(nullptr));
  EXPECT_EQ(DumpTree(*tree.GetRoot()), before);
}

TEST(PropertyTreeFile, AFailedSaveKeepsTheOldFile) {
  std::string path = WorkPath("keep.lst");
  CPropertyTree old;
  BuildList(old, 3);
  ASSERT_TRUE(old.SaveToFile(path.c_str()));
  std::string oldBytes = ReadAll(path);

  CPropertyTree tree;
  BuildList(tree, 5);
  // The temporary file cannot be created.
  MakeDir(path + ".tmp");
  // A folder now occupies the name of the temporary file, so the save fails before anything is
  // written and the old file must stay as it was.
  EXPECT_FALSE(tree.SaveToFile(path.c_str()));
  EXPECT_EQ(ReadAll(path), oldBytes);
  // The blocking folder has to go, or the first save to keep.lst in a later run would fail.
  std::remove((path + ".tmp").c_str());
#ifdef _WIN32
  _rmdir((path + ".tmp").c_str());
#else
  rmdir((path + ".tmp").c_str());
#endif

  // The folder does not exist.
  EXPECT_FALSE(tree.SaveToFile(WorkPath("no/such/folder/x.lst").c_str()));

  // The target cannot be replaced (it is a folder): the temporary file is removed again.
  std::string dirTarget = WorkPath("target.dir");
  MakeDir(dirTarget);
  // Here the temporary file can be written and it is the final replacement that fails, so the save
  // has to clean up after itself.
  EXPECT_FALSE(tree.SaveToFile(dirTarget.c_str()));
  EXPECT_FALSE(Exists(dirTarget + ".tmp"));
}

#ifndef _WIN32
TEST(PropertyTreeFile, AShortWriteKeepsTheOldFile) {
  // A file-size limit makes the writes fail part way, as a full disk does.
  std::string path = WorkPath("full.lst");
  CPropertyTree old;
  BuildList(old, 3);
  ASSERT_TRUE(old.SaveToFile(path.c_str()));
  std::string oldBytes = ReadAll(path);

  CPropertyTree tree;
  // 2000 entries take far more than the 4096 bytes allowed below, so the limit is sure to be hit
  // during the save.
  BuildList(tree, 2000);
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal ends the process when the limit is passed. While it is ignored, the
  // write returns an error that SaveToFile can notice.
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Lowers just the soft limit. The hard limit stays, so the old value can be set again without
  // special rights.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is stored and checked after the limit and the signal handler are restored, so that
  // the test's own output does not run into the limit.
  bool saved_ok = tree.SaveToFile(path.c_str());
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(ReadAll(path), oldBytes);
  EXPECT_FALSE(Exists(path + ".tmp"));
}
#endif

TEST(PropertyTreeFile, LongFilesReportProgress) {
  std::string path = WorkPath("long.lst");
  CPropertyTree tree;
  BuildList(tree, 400);
  ASSERT_TRUE(tree.SaveToFile(path.c_str()));
  std::string bytes = ReadAll(path);
  // Progress is tied to this size. With a shorter file the checks below would have nothing to
  // observe.
  ASSERT_GT(bytes.size(), CPropertyTree::kProgressThreshold);

  RecordingProgress progress;
  CPropertyTree back;
  ASSERT_TRUE(back.LoadFromFile(path.c_str(), &progress));
  EXPECT_EQ(progress.starts, 1);
  EXPECT_EQ(progress.caption, CPropertyTree::kLoadingFileCaption);
  // The range is the file's length in bytes, and the steps together may not exceed it.
  EXPECT_EQ(progress.range, bytes.size());
  EXPECT_GT(progress.advanced, 0u);
  EXPECT_LE(progress.advanced, progress.range);
  EXPECT_EQ(progress.closes, 1);

  std::string small = WorkPath("small.lst");
  CPropertyTree little;
  BuildList(little, 1);
  ASSERT_TRUE(little.SaveToFile(small.c_str()));
  RecordingProgress none;
  // The tree still holds the long list, so this also loads over existing contents. A file this
  // short must leave the progress object entirely unused.
  ASSERT_TRUE(back.LoadFromFile(small.c_str(), &none));
  EXPECT_EQ(none.starts + none.closes, 0);
  EXPECT_EQ(none.advanced, 0u);
}
