// Copies the running program's folder into the installation folder on a worker thread, block by block,
// reporting every file, the end of every file and the blocks the page keeps up with to the copy page.
#pragma once

#include <windows.h>

struct CCopyContext;

// Bytes read and written at a time.
const DWORD kCopyBlockSize = 102400;

// Copies every file and subfolder of the source into the target (created when missing), recording each
// copied file in pContext->files. Any error ends the whole copy with false: a folder that cannot be made, a
// file that cannot be opened, read or written in full, or the abort flag seen before a block. The tree is
// walked by full paths; the current directory is left alone. A target that is the source itself copies
// nothing (the files are already in place and are recorded as they are); a target inside the source is left
// out of the walk, so a folder is never copied into itself.
bool CopyFolderTree(const char* pszSource, const char* pszTarget, CCopyContext* pContext);

// The worker: up to three attempts, into the target, then its subfolders "Bin1" and "Bin2", until one
// succeeds. Leaves the last attempt's folder in the context, writes the installed-file list there on success
// and posts MsgSetupWorkDone (1 success, 0 failure; the page tells the user). -1 without a context.
DWORD CopyFiles(CCopyContext* pContext);
DWORD WINAPI CopyThreadProc(LPVOID pParam);
