#include "core/Wildcard.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

bool SameLetter(char a, char b)
{
    return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
}

// Iterative form of the match. After a "*" the pattern's next character is anchored at the first equal
// character of the name; when the rest fails, the anchor moves on to the next equal character (only the
// last "*" ever needs to move: an earlier one could only shift work the later one can do). No recursion
// on outside input.
bool Match(const char* name, const char* pattern)
{
    const char* anchorPattern = nullptr;   // the pattern character after the last "*"
    const char* searchFrom = nullptr;      // where the next anchor position is looked for in the name
    for (;;)
    {
        bool bFailed = false;
        if (*pattern == '\0')
            return true;
        if (*pattern == '*')
        {
            while (*pattern == '*' || *pattern == '?')
                ++pattern;
            if (*pattern == '\0')
                return true;
            anchorPattern = pattern;
            searchFrom = name;
            bFailed = true;   // look for the first anchor position below
        }
        else if (*pattern == '?')
        {
            if (*name == '\0')
                bFailed = true;
            else
            {
                ++name;
                ++pattern;
            }
        }
        else if (*name != '\0' && SameLetter(*name, *pattern))
        {
            ++name;
            ++pattern;
        }
        else
        {
            bFailed = true;
        }
        if (!bFailed)
            continue;

        if (anchorPattern == nullptr)
            return false;
        name = searchFrom;
        while (*name != '\0' && !SameLetter(*name, *anchorPattern))
            ++name;
        if (*name == '\0')
            return false;
        ++name;
        searchFrom = name;
        pattern = anchorPattern + 1;
    }
}

}  // namespace

bool MatchWildcard(const char* pszName, const char* pszPattern)
{
    if (pszName == nullptr || pszPattern == nullptr || *pszName == '\0' || *pszPattern == '\0')
        return false;
    return Match(pszName, pszPattern);
}

bool MatchWildcardList(const char* pszName, const char* pszPatternList)
{
    if (pszName == nullptr || pszPatternList == nullptr || *pszName == '\0' || *pszPatternList == '\0')
        return false;
    const char* p = pszPatternList;
    while (*p != '\0')
    {
        size_t n = std::strcspn(p, " ,;");
        if (n > 0 && MatchWildcard(pszName, std::string(p, n).c_str()))
            return true;
        p += n;
        if (*p != '\0')
            ++p;
    }
    return false;
}
