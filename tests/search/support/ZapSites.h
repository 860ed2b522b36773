// The "zap" fixture of the search tests: a finder site whose result page links a home page and a file,
// the home page linking two more files, and a second result page for "zap tool".
#pragma once

#include <string>

// The body of a fixture file, distinct for every name.
std::string ZapFileBody(const std::string& name);
// Writes the fixture's pages and files for the search proxy.
void WriteZapSites();
// The search engine address of the fixture's finder.
extern const char kZapFinderFormat[];
