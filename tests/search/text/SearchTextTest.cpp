// The typed search text as a search takes it, and the stepped numbers of the search window's lists.
#include <gtest/gtest.h>

#include "search/SearchText.h"

namespace {

TEST(SearchText, KeepsLettersAndDigitsAndJoinsWordsWithPlus)
{
    struct { const char* typed; const char* searched; } cases[] = {
        {"win zip 8.0", "win+zip+80"},
        {"zap", "zap"},
        {"Zap  Tool", "Zap+Tool"},          // only the blank right before a word becomes "+"
        {"c++ compiler", "c+compiler"},
        {"naïve café", "nave+caf"},          // bytes above 127 are dropped
        {" leading", "+leading"},
        {"trailing ", "trailing"},
        {"...,;!", ""},                      // punctuation only: nothing to search
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.searched, NormalizeSearchText(c.typed)) << (c.typed ? c.typed : "(null)");
}

TEST(SearchText, SteppedValuesGoInOnesTensHundredsAndThousands)
{
    std::vector<int> values = SteppedSearchValues();
    ASSERT_EQ(9u + 9u + 9u + 10u, values.size());
    EXPECT_EQ(1, values.front());
    EXPECT_EQ(10000, values.back());
    std::vector<int> expected;
    for (int v = 1; v <= 9; ++v) expected.push_back(v);
    for (int v = 10; v <= 90; v += 10) expected.push_back(v);
    for (int v = 100; v <= 900; v += 100) expected.push_back(v);
    for (int v = 1000; v <= 10000; v += 1000) expected.push_back(v);
    EXPECT_EQ(expected, values);
}

}  // namespace
