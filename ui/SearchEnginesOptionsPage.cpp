#include "ui/OptionsPages.h"

// Stand-in until the page exists.
COptionsPage* NewSearchEnginesOptionsPage() { return nullptr; }
