// The process-wide count of open modal windows that hold download prompts back. Counted dialogs raise it
// while they exist; the file dialogs and messages of a few commands raise it around their run. Any thread
// (the dial-up dialog opens on the dial-up engine's thread): the count changes with interlocked operations
// and the end of the last modal window only posts a message.
#pragma once

#include <windows.h>

// Posted to the window that drives the prompt queue (the downloads page): WPARAM a new CPromptRequest,
// which the receiver takes over, or 0 to show the next queued prompt.
const UINT MsgShowNextPrompt = 0x8021;

void BeginModalUI();
// When the count falls to 0, posts MsgShowNextPrompt (WPARAM 0) to the prompt window, if one is set.
void EndModalUI();
BOOL IsModalUIOpen();

// The window that drives the prompt queue; null when there is none (yet, or any more).
void SetPromptWindow(HWND hWnd);
HWND GetPromptWindow();
