#include "ui/OptionsPages.h"

// Stand-in until the page exists.
COptionsPage* NewDialUpOptionsPage() { return nullptr; }
