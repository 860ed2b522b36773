// Any text either fails to load and leaves the tree alone, or loads into a tree that writes and reads back
// as the same tree.
#include <cstdlib>
#include <string>

#include "core/PropertyTree.h"
#include "core/proptree/TreeDump.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  CPropertyTree tree;
  tree.AddString("Before", "kept");
  std::string before = DumpTree(*tree.GetRoot());
  if (!tree.LoadText(text.c_str())) {
    if (DumpTree(*tree.GetRoot()) != before)
      std::abort();
    return 0;
  }
  CPropertyTree back;
  if (!back.LoadText(tree.FormatText()) || DumpTree(*back.GetRoot()) != DumpTree(*tree.GetRoot()))
    std::abort();
  return 0;
}
