#include <string.h>

#include "core/Settings.h"
#include "core/SettingsData.h"
#include "core/WindowUtils.h"

static_assert(sizeof(CWndPos) == sizeof(g_settings.rMainWndPos), "the stored window position is a CWndPos");

const CWndPos* GetMainWndPos() {
  const CWndPos* pos = reinterpret_cast<const CWndPos*>(g_settings.rMainWndPos);
  if (pos->m_rcNormal.right - pos->m_rcNormal.left == 0) return NULL;
  return pos;
}

void SetMainWndPos(HWND hWnd) {
  CWndPos pos;
  pos.Capture(hWnd);
  memcpy(g_settings.rMainWndPos, &pos, sizeof(g_settings.rMainWndPos));
}
