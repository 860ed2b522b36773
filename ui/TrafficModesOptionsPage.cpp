#include "ui/OptionsPages.h"

// Stand-in until the page exists.
COptionsPage* NewTrafficModesOptionsPage() { return nullptr; }
