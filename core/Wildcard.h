// Wildcard match of file names ("*" any run, "?" one character), ignoring case. Platform-free.
#pragma once

// FALSE for a null or empty name or pattern. A pattern also matches every name that begins with what it
// describes (the rest of the name is not looked at once the pattern is used up).
bool MatchWildcard(const char* pszName, const char* pszPattern);
// The list is cut at blanks, commas and semicolons; TRUE when the name matches any non-empty piece.
// FALSE for a null or empty name or list.
bool MatchWildcardList(const char* pszName, const char* pszPatternList);
