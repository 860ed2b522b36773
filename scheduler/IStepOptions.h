// The option controls of one step in the step editor, found by element id anywhere under the editor's
// options item. The scheduler page implements it over its HybridCtrl item; steps exchange their values
// through it. Every call on a control that does not exist returns false and changes nothing.
// UI thread only.
#pragma once

#include "classlib/String.h"

class IStepOptions {
public:
  // Edit controls.
  virtual bool GetText(unsigned id, CString* text) = 0;
  virtual bool SetText(unsigned id, const char* text) = 0;
  // Combo boxes: number of items, an item's text, the selected index (-1 when none), selection.
  virtual bool GetItemCount(unsigned id, int* count) = 0;
  virtual bool GetItemText(unsigned id, int index, CString* text) = 0;
  virtual bool GetSelection(unsigned id, int* index) = 0;
  virtual bool SetSelection(unsigned id, int index) = 0;

protected:
  virtual ~IStepOptions() {}
};

// Element ids of the step option controls.
enum EStepOptionId : unsigned {
  StepOptDialRetry = 139,     // combo "%d times", 1 to 100
  StepOptDialDelay = 140,     // combo "%d sec", 1 to 100
  StepOptPath = 141,          // edit: program path, or sound file path
  StepOptArguments = 142,     // edit: program arguments
  StepOptTurnOff = 144,       // combo "Shut Down", "Restart", "Log Off"
  StepOptDuration = 145,      // combo (no layout builds it)
  StepOptDurationUnits = 146, // combo (no layout builds it)
  StepOptFolder = 50205,      // edit: working directory
};
