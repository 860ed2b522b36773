// CSchedulerStep: kind changes, the download-ID list and the editor exchange.
#include <gtest/gtest.h>

#include <map>

#include "scheduler/DialUpStep.h"
#include "scheduler/IStepOptions.h"
#include "scheduler/SchedulerIds.h"
#include "scheduler/SchedulerStep.h"
#include "scheduler/SchedulerTask.h"
#include "scheduler/StartProgramStep.h"
#include "scheduler/TurnOffStep.h"
#include "scheduler/support/FakeSchedulerServices.h"

namespace {

// Option controls by element id: edits hold a text, combos a list of items and a selection.
class CFakeOptions : public IStepOptions {
public:
  // A selection of -1 means no item is chosen, and that is the state of a control the test has
  // just created.
  struct Control {
    CString text;
    std::vector<CString> items;
    int selection = -1;
  };
  // The accessors answer false for an id that is not in m and leave the output argument as it was,
  // so leaving an id out of the map plays the part of a control the editor does not have.
  bool GetText(unsigned id, CString* text) override {
    auto it = m.find(id);
    if (it == m.end()) return false;
    *text = it->second.text;
    return true;
  }
  bool SetText(unsigned id, const char* text) override {
    auto it = m.find(id);
    if (it == m.end()) return false;
    it->second.text = text;
    return true;
  }
  bool GetItemCount(unsigned id, int* count) override {
    auto it = m.find(id);
    if (it == m.end()) return false;
    *count = static_cast<int>(it->second.items.size());
    return true;
  }
  bool GetItemText(unsigned id, int index, CString* text) override {
    auto it = m.find(id);
    // An index from 0 to size - 1 is accepted; anything else fails in the same way as an unknown
    // id.
    if (it == m.end() || index < 0 || index >= static_cast<int>(it->second.items.size())) return false;
    *text = it->second.items[index];
    return true;
  }
  bool GetSelection(unsigned id, int* index) override {
    auto it = m.find(id);
    if (it == m.end()) return false;
    *index = it->second.selection;
    return true;
  }
  // The index is stored without a check against the items, so a combo can hold any selection,
  // including -1.
  bool SetSelection(unsigned id, int index) override {
    auto it = m.find(id);
    if (it == m.end()) return false;
    it->second.selection = index;
    return true;
  }
  // Appends the numbers 1 to 100 in the given format, so the item at index i shows i + 1: with "%d
  // times", index 4 reads "5 times".
  void Combo(unsigned id, const char* format) {
    for (int i = 1; i <= 100; ++i) {
      CString s;
      s.Format(format, i);
      m[id].items.push_back(s);
    }
  }
  // Tests reach into the map directly; indexing it with a new id is what makes that control exist.
  std::map<unsigned, Control> m;
};

// Holds one reference on a task and one on a step built for it, with the fake services installed
// around both. Each test begins with a step that has no kind yet.
class StepWrapper : public ::testing::Test {
protected:
  void SetUp() override {
    // The test takes its own reference on each object right after creating it, which is the one
    // that TearDown gives back.
    task = new CSchedulerTask;
    task->AddRef();
    step = new CSchedulerStep(task);
    step->AddRef();
  }
  void TearDown() override {
    // The step goes first because it holds a reference on the task; in the other order the task
    // could not reach zero at its own Release.
    EXPECT_EQ(step->Release(), 0u);
    EXPECT_EQ(task->Release(), 0u) << "the step gave back its reference on the task";
  }
  // As a fixture member this is constructed before SetUp and destroyed after TearDown, so the
  // fakes are in place for the whole life of the task and the step.
  CScopedFakeServices services;
  CSchedulerTask* task = nullptr;
  CSchedulerStep* step = nullptr;
};

}  // namespace

// Setting the same type again must keep the kind object's values, while a detour through another
// type brings back a fresh object with the defaults.
TEST_F(StepWrapper, SetTypeKeepsValuesForTheSameKindAndResetsForAnother) {
  EXPECT_EQ(step->GetType(), 0);
  EXPECT_EQ(step->GetKind(), nullptr);
  EXPECT_FALSE(step->Execute());
  step->SetType(StepDialUp);
  static_cast<CDialUpStep*>(step->GetKind())->m_iRetry = 42;
  step->SetType(StepDialUp);
  EXPECT_EQ(static_cast<CDialUpStep*>(step->GetKind())->m_iRetry, 42);
  step->SetType(StepHangUp);
  step->SetType(StepDialUp);
  EXPECT_EQ(static_cast<CDialUpStep*>(step->GetKind())->m_iRetry, CDialUpStep::DefaultRetry);
  // An unknown type number is still remembered, but no kind object exists for it, so Execute
  // returns false just as on a new step.
  step->SetType(9);
  EXPECT_EQ(step->GetType(), 9);
  EXPECT_EQ(step->GetKind(), nullptr);
  EXPECT_FALSE(step->Execute());
}

// A step of another kind ignores the list calls and reports null; a download step keeps its own
// copy and removes entries by index.
TEST_F(StepWrapper, DownloadIDListOnlyForPerformDownload) {
  CDWordArray ids;
  ids.Add(4);
  ids.Add(5);
  ids.Add(6);
  step->SetType(StepPlaySound);
  step->SetDownloadIDs(ids);
  EXPECT_EQ(step->GetDownloadIDs(), nullptr);
  // With no list present this call must simply do nothing.
  step->RemoveDownloadAt(0);

  step->SetType(StepPerformDownload);
  step->SetDownloadIDs(ids);
  // Emptying the caller's array shows that the step copied the IDs and does not refer to the
  // array.
  ids.RemoveAll();
  ASSERT_NE(step->GetDownloadIDs(), nullptr);
  EXPECT_EQ(step->GetDownloadIDs()->GetSize(), 3);
  // The valid indexes are 0 to 2, so 3 and -1 lie just outside either end and must leave the list
  // alone.
  step->RemoveDownloadAt(3);
  step->RemoveDownloadAt(-1);
  EXPECT_EQ(step->GetDownloadIDs()->GetSize(), 3);
  step->RemoveDownloadAt(1);
  ASSERT_EQ(step->GetDownloadIDs()->GetSize(), 2);
  EXPECT_EQ(step->GetDownloadIDs()->GetAt(0), 4u);
  EXPECT_EQ(step->GetDownloadIDs()->GetAt(1), 6u);
}

TEST_F(StepWrapper, FacesModifiedFlagAndTask) {
  void* p = nullptr;
  EXPECT_EQ(step->QueryInterface(IID_ISchedulerStep, nullptr), E_INVALIDARG);
  EXPECT_EQ(step->QueryInterface(IID_ISchedulerTask, &p), E_NOINTERFACE);
  ASSERT_EQ(step->QueryInterface(IID_ISchedulerStep, &p), S_OK);
  // A successful QueryInterface added a reference; without this Release the count check in
  // TearDown would fail.
  static_cast<ISchedulerStep*>(p)->Release();
  EXPECT_FALSE(step->GetTask(nullptr));
  EXPECT_FALSE(step->GetAndClearModified());
  step->SetModified();
  EXPECT_TRUE(step->GetAndClearModified());
  // Reading the flag also clears it, so the second call finds nothing.
  EXPECT_FALSE(step->GetAndClearModified());
}

// The values travel as the number in the selected item's text, not as its index: selection 2 is "3
// times" and is stored as 3.
TEST_F(StepWrapper, DialUpExchangeReadsTheNumbersOfTheComboTexts) {
  CFakeOptions options;
  options.Combo(StepOptDialRetry, "%d times");
  options.Combo(StepOptDialDelay, "%d sec");
  step->SetType(StepDialUp);
  step->ShowInEditor(&options);
  EXPECT_EQ(options.m[StepOptDialRetry].selection, 4);  // "5 times"
  EXPECT_EQ(options.m[StepOptDialDelay].selection, 9);  // "10 sec"
  options.m[StepOptDialRetry].selection = 2;
  options.m[StepOptDialDelay].selection = -1;
  step->StoreFromEditor(&options);
  auto* kind = static_cast<CDialUpStep*>(step->GetKind());
  EXPECT_EQ(kind->m_iRetry, 3);
  EXPECT_EQ(kind->m_iDelay, -1) << "nothing selected reads as -1";
  // A null options pointer must be accepted in both directions.
  step->ShowInEditor(nullptr);
  step->StoreFromEditor(nullptr);
}

// Only the path control exists at first, so storing changes the program and leaves the arguments
// and folder as they were.
TEST_F(StepWrapper, MissingControlsLeaveValuesUnchanged) {
  CFakeOptions options;
  options.m[StepOptPath].text = "C:\\new.exe";
  step->SetType(StepStartProgram);
  auto* kind = static_cast<CStartProgramStep*>(step->GetKind());
  kind->m_csArguments = "-keep";
  kind->m_csFolder = "C:\\keep";
  step->StoreFromEditor(&options);
  EXPECT_EQ(kind->m_csProgram, "C:\\new.exe");
  EXPECT_EQ(kind->m_csArguments, "-keep");
  EXPECT_EQ(kind->m_csFolder, "C:\\keep");
  // Indexing the map creates two empty controls, which gives ShowInEditor somewhere to write the
  // kept values.
  options.m[StepOptArguments];
  options.m[StepOptFolder];
  step->ShowInEditor(&options);
  EXPECT_EQ(options.m[StepOptFolder].text, "C:\\keep");
}

// Here the selection index itself is the value, unlike the dial-up combos: index 2, "Log Off", is
// stored as 2.
TEST_F(StepWrapper, TurnOffExchangeIsTheSelectedIndex) {
  CFakeOptions options;
  options.m[StepOptTurnOff].items = {"Shut Down", "Restart", "Log Off"};
  step->SetType(StepTurnOff);
  step->ShowInEditor(&options);
  EXPECT_EQ(options.m[StepOptTurnOff].selection, 0);
  options.m[StepOptTurnOff].selection = 2;
  step->StoreFromEditor(&options);
  EXPECT_EQ(static_cast<CTurnOffStep*>(step->GetKind())->m_nHowToTurnOff, 2);
}
