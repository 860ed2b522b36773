// Turn off: posts 0x80DF to the main window, which starts its Auto Turn Off countdown with the action
// bits (4 shut down, 16 restart, 8 log off). The step never turns anything off itself.
#pragma once

#include "scheduler/StepKind.h"

class CTurnOffStep : public CStepKind {
public:
  enum { ShutDown = 0, Restart = 1, LogOff = 2 };

  // HoToTurnOff to the countdown's action bits; 0 for an unknown value.
  static WPARAM ActionBits(int howToTurnOff);

  void Exchange(IStepOptions* options, bool toEditor) override;
  bool Load(CPropertyTree* tree) override;
  void Save(CPropertyTree* tree) override;
  BOOL Execute() override;

  int m_nHowToTurnOff = ShutDown;  // "HoToTurnOff"
};
