// Start program: starts a process and is done at once; a failure to start is not reported.
#pragma once

#include "classlib/String.h"
#include "scheduler/StepKind.h"

class CStartProgramStep : public CStepKind {
public:
  // The command line for the program and its arguments: the path (quoted when it holds a blank and is
  // not quoted already), one blank, the arguments.
  static CString BuildCommandLine(const CString& program, const CString& arguments);
  // The file that the program path names (the application name): the path without the quotes it was
  // typed in, if any.
  static CString ProgramFile(const CString& program);

  void Exchange(IStepOptions* options, bool toEditor) override;
  bool Load(CPropertyTree* tree) override;
  void Save(CPropertyTree* tree) override;
  BOOL Execute() override;

  CString m_csProgram;    // program path
  CString m_csArguments;  // arguments
  CString m_csFolder;     // working directory; empty: the program inherits ours
};
