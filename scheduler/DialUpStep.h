// Dial up: asks the dial-up engine for a connection and waits until it is up, or until dialling has
// finally failed (the engine has dropped the request without connecting).
#pragma once

#include "scheduler/StepKind.h"

class CDialUpStep : public CStepKind {
public:
  static constexpr int DefaultRetry = 5;
  static constexpr int DefaultDelay = 10;
  // Ticks to wait for the dial-up engine to take up a request before taking its absence as a failure.
  static constexpr int RequestGraceTicks = 10;

  void Exchange(IStepOptions* options, bool toEditor) override;
  bool Load(CPropertyTree* tree) override;
  void Save(CPropertyTree* tree) override;
  BOOL Execute() override;

  int m_iRetry = DefaultRetry;  // attempts
  int m_iDelay = DefaultDelay;  // seconds between attempts

private:
  // Per-run state, engine thread only.
  bool m_bDialRequested = false;
  bool m_bRequestSeen = false;
  int m_nWaitTicks = 0;
};
