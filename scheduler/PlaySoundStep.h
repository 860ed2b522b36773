// Play sound: plays a sound file asynchronously and is done at once; nothing is reported on failure.
#pragma once

#include "classlib/String.h"
#include "scheduler/StepKind.h"

class CPlaySoundStep : public CStepKind {
public:
  void Exchange(IStepOptions* options, bool toEditor) override;
  bool Load(CPropertyTree* tree) override;
  void Save(CPropertyTree* tree) override;
  BOOL Execute() override;

  CString m_csSoundFile;
};
