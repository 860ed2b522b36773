// Exit: posts WM_CLOSE to the application's main window (handled as any close request).
#pragma once

#include "scheduler/StepKind.h"

class CExitStep : public CStepKind {
public:
  BOOL Execute() override;
};
