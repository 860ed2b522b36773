/*
 * Checks that scrambled text is printable, free of blanks and of the characters | { }, and turns
 * back into the original, while altered or foreign text is refused with the output untouched.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Scramble.h"

namespace {

TEST(Scramble, RoundTripsAnyTextIntoPrintableText) {
  std::string high;
  // Starts at 1 because a zero byte would end the C string; the other 255 byte values are all
  // covered.
  for (int c = 1; c < 256; ++c) high += static_cast<char>(c);
  const char* cases[] = {"", "a", "aaaaaaaa", "pass word", "|{}:", "%41%", high.c_str()};
  for (const char* text : cases) {
    CString scrambled, back;
    ScrambleString(text, &scrambled, 1);
    for (int i = 0; i < scrambled.GetLength(); ++i) {
      char c = scrambled[i];
      EXPECT_TRUE(c > ' ' && c < 127 && c != '|' && c != '{' && c != '}') << text;
    }
    // Empty text is contained in any string, so the search would mean nothing for it.
    if (*text) {
      EXPECT_EQ(-1, scrambled.Find(text)) << text;
    }
    ASSERT_TRUE(UnscrambleString(scrambled, &back)) << text;
    EXPECT_EQ(std::string(text), std::string(back));
  }
}

TEST(Scramble, RefusesTextItDidNotMake) {
  CString good;
  ScrambleString("secret", &good, 1);
  CString bad1 = good;
  // The choice between '1' and '0' guarantees that the character really changes.
  bad1.SetAt(3, bad1[3] == '0' ? '1' : '0');  // one digit changed: the check fails
  const char* cases[] = {"secret", "", "~", "~A", "~ZZ", "~0g"};
  CString out = "unchanged";
  for (const char* text : cases) EXPECT_FALSE(UnscrambleString(text, &out)) << text;
  EXPECT_FALSE(UnscrambleString(bad1, &out));
  EXPECT_FALSE(UnscrambleString(good.Left(good.GetLength() - 1), &out));
  EXPECT_FALSE(UnscrambleString(NULL, &out));
  EXPECT_STREQ("unchanged", out);
  EXPECT_TRUE(UnscrambleString(good, &out));
  EXPECT_STREQ("secret", out);
}

}  // namespace
