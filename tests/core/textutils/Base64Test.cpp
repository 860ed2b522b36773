// Base64 on one line, with the buffer size rule and a too-small buffer refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Base64.h"

namespace {
std::string Encode(const std::string& in)
{
    std::vector<char> out(GetBase64EncodedLength((int)in.size()));
    int n = -1;
    EXPECT_TRUE(Base64Encode(reinterpret_cast<const BYTE*>(in.data()), (int)in.size(), out.data(), (int)out.size(), &n));
    EXPECT_EQ(n, (int)std::strlen(out.data()));
    return out.data();
}
}  // namespace

TEST(Base64Encode, StandardVectors)
{
    EXPECT_EQ(Encode(""), "");
    EXPECT_EQ(Encode("f"), "Zg==");
    EXPECT_EQ(Encode("fo"), "Zm8=");
    EXPECT_EQ(Encode("foo"), "Zm9v");
    EXPECT_EQ(Encode("foob"), "Zm9vYg==");
    EXPECT_EQ(Encode("fooba"), "Zm9vYmE=");
    EXPECT_EQ(Encode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(Encode("user:pass word"), "dXNlcjpwYXNzIHdvcmQ=");
    EXPECT_EQ(Encode(std::string("\xFF\xFE\x00\x01", 4)), "//4AAQ==");
}

TEST(Base64Encode, FiftyEightBytesGiveOneLineOfEighty)
{
    std::string in(58, 'x');
    std::string out = Encode(in);
    EXPECT_EQ(out.size(), 80u);
    EXPECT_EQ(out.find_first_of("\r\n"), std::string::npos);
}

TEST(Base64Encode, TooSmallBufferIsRefused)
{
    const BYTE data[] = { 'a', 'b', 'c', 'd' };
    char buf[16];
    std::memset(buf, 'Z', sizeof(buf));
    int n = 7;
    EXPECT_FALSE(Base64Encode(data, 4, buf, 8, &n));   // needs 8 characters and the NUL
    EXPECT_EQ(n, 0);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[8], 'Z') << "nothing written past the buffer";
    EXPECT_TRUE(Base64Encode(data, 4, buf, 9, &n));
    EXPECT_STREQ(buf, "YWJjZA==");
    EXPECT_FALSE(Base64Encode(data, 4, nullptr, 9, &n));
    EXPECT_FALSE(Base64Encode(nullptr, 4, buf, 9, &n));
    EXPECT_FALSE(Base64Encode(data, -1, buf, 9, &n));
}

TEST(Base64Encode, LengthRuleIsAlwaysEnough)
{
    for (int n = 0; n < 500; ++n)
        EXPECT_GE(GetBase64EncodedLength(n), 4 * ((n + 2) / 3) + 1) << n;
}
