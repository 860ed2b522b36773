// CSchedulerStep: the reference-counted step wrapper; the work of its kind is done by a CStepKind.
#pragma once

#include "scheduler/ISchedulerStep.h"

class CStepKind;

class CSchedulerStep : public ISchedulerStep {
public:
  // Type 0, no kind object; takes a reference on the task (released by the destructor). The reference
  // count starts at 0: the creator's AddRef makes it 1.
  explicit CSchedulerStep(ISchedulerTask* task);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  void ShowInEditor(IStepOptions* options) override;
  void StoreFromEditor(IStepOptions* options) override;
  int GetType() override;
  void SetType(int type) override;
  bool Load(CPropertyTree* tree) override;
  void Save(CPropertyTree* tree) override;
  bool GetTask(ISchedulerTask** task) override;
  BOOL Execute() override;
  CDWordArray* GetDownloadIDs() override;
  void SetDownloadIDs(const CDWordArray& ids) override;
  void RemoveDownloadAt(int index) override;
  void SetModified() override;
  bool GetAndClearModified() override;
  void Reset() override;
  ~CSchedulerStep() override;

  // The kind object (null for type 0 and types outside 1-7); read it under the scheduler lock.
  CStepKind* GetKind() { return m_pKind; }

private:
  // A kind object in use by Execute, Reset or an editor exchange outside the lock is not deleted by a
  // SetType meanwhile: it is retired and deleted when the last user is done.
  CStepKind* BeginKindUse();
  void EndKindUse(CStepKind* kind);

  int m_nType = 0;
  CStepKind* m_pKind = nullptr;
  ISchedulerTask* m_pTask;
  bool m_bNewDownload = false;
  int m_nKindUsers = 0;
  CArray<CStepKind*> m_aRetiredKinds;
  volatile LONG m_nRefs = 0;
};
