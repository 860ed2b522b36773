/*
 * Starts a program with arguments and a working folder as one step of a task. The three texts
 * travel between the editor, the property tree and the fields; Execute copies them under the
 * scheduler lock and launches from the copies. The step finishes at once and does not wait for the
 * program.
 */
#include "scheduler/StartProgramStep.h"

#include <windows.h>

#include "core/PropertyTree.h"
#include "scheduler/IStepOptions.h"
#include "scheduler/SchedulerLock.h"

CString CStartProgramStep::ProgramFile(const CString& program) {
  // A path typed in quotes ("C:\My Tools\run.exe") names the file inside them.
  if (program.GetLength() >= 2 && program[0] == '"' && program[program.GetLength() - 1] == '"')
    return program.Mid(1, program.GetLength() - 2);
  return program;
}

CString CStartProgramStep::BuildCommandLine(const CString& program, const CString& arguments) {
  CString file = ProgramFile(program);
  CString line;
  // A name with a space needs quotes, or the started program would see it split into several
  // arguments. Quotes the user typed are put back too: "run.exe" with -a gives "run.exe" -a, while
  // plain run.exe gives run.exe -a.
  if (file.Find(' ') >= 0 || file != program)
    line.Format("\"%s\" %s", static_cast<const char*>(file), static_cast<const char*>(arguments));
  else
    line.Format("%s %s", static_cast<const char*>(file), static_cast<const char*>(arguments));
  return line;
}

void CStartProgramStep::Exchange(IStepOptions* options, bool toEditor) {
  if (toEditor) {
    CString program, arguments, folder;
    {
      CSchedulerLockScope lock;
      program = m_csProgram;
      arguments = m_csArguments;
      folder = m_csFolder;
    }
    options->SetText(StepOptPath, program);
    options->SetText(StepOptArguments, arguments);
    options->SetText(StepOptFolder, folder);
    return;
  }
  CString program, arguments, folder;
  // The editor is asked before the lock is taken, since its controls may need window messages. A
  // text it does not deliver leaves that field as it was.
  bool haveProgram = options->GetText(StepOptPath, &program);
  bool haveArguments = options->GetText(StepOptArguments, &arguments);
  bool haveFolder = options->GetText(StepOptFolder, &folder);
  CSchedulerLockScope lock;
  if (haveProgram) m_csProgram = program;
  if (haveArguments) m_csArguments = arguments;
  if (haveFolder) m_csFolder = folder;
}

bool CStartProgramStep::Load(CPropertyTree* tree) {
  // Reading stops at the first missing text, and fields read before it keep their new values.
  // CSchedulerStep::Load holds the lock around this call.
  return tree->GetString("csProgram", &m_csProgram, FALSE) && tree->GetString("csArguments", &m_csArguments, FALSE) &&
         tree->GetString("csFolder", &m_csFolder, FALSE);
}

void CStartProgramStep::Save(CPropertyTree* tree) {
  tree->AddString("csProgram", m_csProgram, FALSE);
  tree->AddString("csArguments", m_csArguments, FALSE);
  tree->AddString("csFolder", m_csFolder, FALSE);
}

BOOL CStartProgramStep::Execute() {
  CString program, arguments, folder;
  {
    CSchedulerLockScope lock;
    program = m_csProgram;
    arguments = m_csArguments;
    folder = m_csFolder;
  }
  if (program.IsEmpty()) return FALSE;
  // The platform's copy of the command line must be writable.
  CString commandLine = BuildCommandLine(program, arguments);
  char* line = commandLine.GetBuffer(commandLine.GetLength() + 1);
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  CString file = ProgramFile(program);
  // The file is passed as the application name, so the platform takes it as given and does not
  // search the path. An empty folder becomes null, which gives the program the current directory
  // of this process.
  if (CreateProcessA(file, line, nullptr, nullptr, FALSE, 0, nullptr, folder.IsEmpty() ? nullptr : static_cast<const char*>(folder),
                     &startup, &process)) {
    // Closing the handles does not end the program; it only gives up this process's hold on it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  commandLine.ReleaseBuffer();
  // FALSE tells the task that the step is finished, whether or not the program started, so the
  // next step follows on the next Tick.
  return FALSE;
}
