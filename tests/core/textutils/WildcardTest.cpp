// Wildcard match: the table of the rules, and the iterative matcher against a direct recursive reading
// of the rules on generated names and patterns.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

#include "core/Wildcard.h"

namespace {

bool Eq(char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); }

// The rules as written, recursively (fine for the short generated inputs).
bool Reference(const char* n, const char* p)
{
    for (;;)
    {
        if (*p == '\0')
            return true;
        if (*p == '?')
        {
            if (*n == '\0')
                return false;
            ++n;
            ++p;
        }
        else if (*p == '*')
        {
            while (*p == '*' || *p == '?')
                ++p;
            if (*p == '\0')
                return true;
            for (const char* q = n;; ++q)
            {
                if (*q != '\0' && Eq(*q, *p) && Reference(q + 1, p + 1))
                    return true;
                if (*q == '\0')
                    return false;
            }
        }
        else
        {
            if (!Eq(*n, *p) || *n == '\0')
                return false;
            ++n;
            ++p;
        }
    }
}

}  // namespace

TEST(MatchWildcard, Table)
{
    struct Case { const char* name; const char* pattern; bool match; };
    const Case cases[] = {
        { "file.zip", "*.zip", true },     { "file.zip.bak", "*.zip", true }, { "abc", "a*c", true },
        { "abcd", "abc?", true },          { "abc", "abc?", false },          { "FILE.ZIP", "*.zip", true },
        { "file.rar", "*.zip", false },    { "abc", "a*", true },             { "abc", "*", true },
        { "ab", "a?c", false },            { "", "*", false },                { "abc", "", false },
        { "setup.exe", "set*.e?e", true }, { "aXbXc", "a*b*c", true },        { "aaab", "*ab", true },
        { "banana", "*ana", true },        { "readme", "READ*", true },       { "ab", "*?*?*?", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchWildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
    EXPECT_FALSE(MatchWildcard(nullptr, "*"));
    EXPECT_FALSE(MatchWildcard("a", nullptr));
}

TEST(MatchWildcard, AgreesWithTheRulesOnGeneratedInput)
{
    std::mt19937 rng(12345);
    const char nameChars[] = "abAB.";
    const char patternChars[] = "ab.*?B";
    for (int i = 0; i < 20000; ++i)
    {
        std::string name, pattern;
        int nl = 1 + (int)(rng() % 8), pl = 1 + (int)(rng() % 6);
        for (int k = 0; k < nl; ++k)
            name += nameChars[rng() % 5];
        for (int k = 0; k < pl; ++k)
            pattern += patternChars[rng() % 6];
        ASSERT_EQ(MatchWildcard(name.c_str(), pattern.c_str()), Reference(name.c_str(), pattern.c_str()))
            << name << " ~ " << pattern;
    }
}

TEST(MatchWildcard, LongInputEndsQuickly)
{
    std::string name(20000, 'a');
    std::string pattern;
    for (int i = 0; i < 200; ++i)
        pattern += "*a";
    pattern += "b";
    EXPECT_FALSE(MatchWildcard(name.c_str(), pattern.c_str()));
}

TEST(MatchWildcardList, PiecesAtBlanksCommasSemicolons)
{
    EXPECT_TRUE(MatchWildcardList("song.mp3", "*.zip, *.mp3"));
    EXPECT_TRUE(MatchWildcardList("a.txt", ";;*.doc;*.txt"));
    EXPECT_TRUE(MatchWildcardList("x.rar", "*.zip *.rar"));
    EXPECT_FALSE(MatchWildcardList("x.exe", "*.zip,,;*.rar"));
    EXPECT_FALSE(MatchWildcardList("x.exe", ""));
    EXPECT_FALSE(MatchWildcardList("", "*"));
    EXPECT_FALSE(MatchWildcardList(nullptr, "*"));
    EXPECT_FALSE(MatchWildcardList("x", nullptr));
}
