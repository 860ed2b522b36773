// CSchedulerTask: a named list of steps with a regularity, fired by Tick once a second.
#pragma once

#include "core/OwningArrays.h"
#include "scheduler/ISchedulerTask.h"

class CSchedulerTask : public ISchedulerTask {
public:
  // Hold-off after a firing during which the task does not fire again.
  static constexpr DWORD FiringHoldOff = 60000;

  // Idle, no steps, regularity kind 0, empty name. The reference count starts at 0: the creator's
  // AddRef makes it 1.
  CSchedulerTask();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  int GetStepCount() override;
  void AddStep(ISchedulerStep* step) override;
  bool GetStep(int index, ISchedulerStep** step) override;
  int RemoveStep(ISchedulerStep* step) override;
  void RemoveStepAt(int index) override;
  void InsertStep(ISchedulerStep* reference, bool above) override;
  bool Load(CPropertyTree* tree) override;
  void Save(CPropertyTree* tree) override;
  CString GetName() override;
  void SetName(const char* name) override;
  int GetType() override;
  void SetType(int type) override;
  CDWordArray* GetValues() override;
  void SetValues(const CDWordArray& values) override;
  bool IsRunning() override;
  void Tick() override;
  void ReleaseSteps() override;
  void ResetSteps() override;
  ~CSchedulerTask() override;

  // The index of the step being carried out, -1 when idle (for tests and the page).
  int GetCurrentStep();

private:
  int FindStep(ISchedulerStep* step);  // by COM identity; -1 when absent. Lock held by the caller.

  CInterfaceArray<ISchedulerStep> m_aSteps;  // one reference each
  int m_nType = 0;
  CDWordArray m_aValues;
  CString m_csName;
  int m_nCurrentStep = -1;
  DWORD m_dwLastFiring = 0;
  bool m_bFired = false;  // m_dwLastFiring holds a firing
  volatile LONG m_nRefs = 0;
};
