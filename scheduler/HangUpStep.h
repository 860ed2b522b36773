// Hang up: asks the dial-up engine to hang up, without waiting; always done at once.
#pragma once

#include "scheduler/StepKind.h"

class CHangUpStep : public CStepKind {
public:
  BOOL Execute() override;
};
