// The work of one step kind. A CSchedulerStep owns one kind object for types 1-7 and none otherwise.
//
// Kind values belong to the step and are guarded by the scheduler lock: Load and Save run with it held
// by the caller; Exchange, Execute and Reset take it themselves to copy values and make every outside
// call (options controls, dial-up engine, downloader, process start, sound, main window) without it.
#pragma once

#include <windows.h>

#include "classlib/Collections.h"

class CPropertyTree;
class IStepOptions;

class CStepKind {
public:
  virtual ~CStepKind() {}
  virtual void Exchange(IStepOptions* options, bool toEditor) {}
  virtual bool Load(CPropertyTree* tree) { return true; }
  virtual void Save(CPropertyTree* tree) {}
  virtual BOOL Execute() = 0;  // TRUE: still working; FALSE: done
  virtual void Reset() {}
};

// A new kind object for kinds 1-7 (values at their defaults); null for any other number.
CStepKind* CreateStepKind(int kind);
