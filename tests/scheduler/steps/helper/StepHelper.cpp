// Writes "<command line>\n<current folder>\n" to the file named by TW_SCHED_HELPER_OUT (through a
// temporary file, so that a reader never sees half of it).
#include <windows.h>

#include <stdio.h>
#include <string.h>

int main() {
  char out[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("TW_SCHED_HELPER_OUT", out, MAX_PATH)) return 1;
  char folder[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, folder);
  char temp[MAX_PATH + 8];
  snprintf(temp, sizeof(temp), "%s.tmp", out);
  FILE* f = fopen(temp, "wb");
  if (!f) return 2;
  fprintf(f, "%s\n%s\n", GetCommandLineA(), folder);
  fclose(f);
  return MoveFileExA(temp, out, MOVEFILE_REPLACE_EXISTING) ? 0 : 3;
}
