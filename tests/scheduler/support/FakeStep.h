// A step whose Execute results are scripted, counting its calls (for task and engine tick tests).
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <vector>

#include "scheduler/ISchedulerStep.h"
#include "scheduler/SchedulerIds.h"

// The call number picks the result, so a test decides how many ticks a step takes. It has no type,
// no downloads and no link to a task, which keeps reference checks simple.
class CFakeStep : public ISchedulerStep {
public:
  // Execute returns the scripted results in order, then FALSE.
  explicit CFakeStep(std::vector<BOOL> results = {}) : m_results(std::move(results)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_INVALIDARG;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISchedulerStep)) {
      *out = static_cast<ISchedulerStep*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_refs); }
  // Reaching zero deletes nothing; a test reads m_refs to see whether the task gave its reference
  // back.
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_refs); }  // owned by the test

  void ShowInEditor(IStepOptions*) override {}
  void StoreFromEditor(IStepOptions*) override {}
  int GetType() override { return 0; }
  void SetType(int) override {}
  bool Load(CPropertyTree*) override { return true; }
  void Save(CPropertyTree*) override {}
  // Reports no owner and leaves the output untouched.
  bool GetTask(ISchedulerTask** task) override { return false; }
  // The callback gets the zero-based call number and runs before the result is returned. With
  // {TRUE, TRUE, FALSE}, calls 0 and 1 return TRUE, call 2 and all later ones FALSE.
  BOOL Execute() override {
    int n = m_calls++;
    if (m_onExecute) m_onExecute(n);
    return n < static_cast<int>(m_results.size()) ? m_results[n] : FALSE;
  }
  CDWordArray* GetDownloadIDs() override { return nullptr; }
  void SetDownloadIDs(const CDWordArray&) override {}
  void RemoveDownloadAt(int) override {}
  void SetModified() override {}
  bool GetAndClearModified() override { return false; }
  void Reset() override { ++m_resets; }

  int Calls() const { return m_calls; }
  // The counters are atomic so that a test can read them while an engine thread runs the step.
  std::atomic<int> m_calls{0};
  std::atomic<int> m_resets{0};
  std::atomic<long> m_refs{0};
  std::function<void(int)> m_onExecute;

private:
  std::vector<BOOL> m_results;
};
