// The values an FTP download reads out of control replies: passive address, announced size, SIZE reply.
#include <gtest/gtest.h>

#include "engine/FtpReply.h"
#include "engine/FtpReplyValues.h"

// Feeds literal server replies to the FTP reply parsers and checks what they accept, what they
// refuse and the values they deliver. The two table tests run each reply through one parser and
// print its text on failure. The other two check SIZE replies and reply codes one by one. No
// connection is opened.
TEST(FtpReplyValues, PassiveAddressIsTheLastRunOfSixNumbers)
{
    struct Case {
        const char* text;
        bool ok;
        // The last two numbers form the port, high byte first: 4,1 gives 4 * 256 + 1 = 1025 and
        // 200,10 gives 51210. A run must have exactly six numbers of at most 255, so five, seven
        // or a 256 are refused. The reply code is separated by a blank and does not join the run.
        int a, b, c, d, port;
    } cases[] = {
        {"227 Entering Passive Mode (10,0,0,5,4,1).\r\n", true, 10, 0, 0, 5, 1025},
        {"227 Entering Passive Mode (127,0,0,1,200,10)\r\n", true, 127, 0, 0, 1, 51210},
        {"227 =192,168,1,2,255,255\r\n", true, 192, 168, 1, 2, 65535},
        // Version numbers and dates before the address do not count; the last six-number run does.
        {"227 Server 1,2 ready (10,1,2,3,0,21) mode 3,4.\r\n", true, 10, 1, 2, 3, 21},
        {"227 Entering Passive Mode (10,0,0,5,4).\r\n", false, 0, 0, 0, 0, 0},
        {"227 Entering Passive Mode (10,0,0,5,4,1,7).\r\n", false, 0, 0, 0, 0, 0},
        {"227 Entering Passive Mode (10,0,0,256,4,1).\r\n", false, 0, 0, 0, 0, 0},
        {"227 Entering Passive Mode.\r\n", false, 0, 0, 0, 0, 0},
        {"227 1,2,3,4,5,6\r\n", true, 1, 2, 3, 4, 1286},
        {"227 Entering Passive Mode 10,1,2,3,4,5\r\n", true, 10, 1, 2, 3, 1029},
        {"227 Mode 1,2,3 then (9,8,7,6,5,4)\r\n", true, 9, 8, 7, 6, 1284},
        {"227 (1,2,3,4,5,6) v2.0.1\r\n", true, 1, 2, 3, 4, 1286},
    };
    for (const Case& c : cases) {
        BYTE address[4] = {0, 0, 0, 0};
        WORD port = 0;
        BOOL ok = ParseFtpPassiveReply(c.text, address, &port);
        // Compared with FALSE because a BOOL may be any nonzero value when true.
        EXPECT_EQ(c.ok, ok != FALSE) << c.text;
        // A refused reply has no address to compare, and after a failed parse the values would
        // only add noise to the first failure.
        if (!c.ok || !ok)
            continue;
        EXPECT_EQ(c.a, address[0]) << c.text;
        EXPECT_EQ(c.b, address[1]) << c.text;
        EXPECT_EQ(c.c, address[2]) << c.text;
        EXPECT_EQ(c.d, address[3]) << c.text;
        EXPECT_EQ(c.port, port) << c.text;
    }
}

TEST(FtpReplyValues, TransferSizeOnlyInTheBytesForm)
{
    struct Case {
        const char* text;
        bool ok;
        // 64 bits wide, since 3000000000 is already past a signed 32-bit number. The number with
        // 23 digits does not fit even here and must be refused instead of wrapping. With two byte
        // counts in one reply the last one counts, so 12 and not 5.
        unsigned long long size;
    } cases[] = {
        {"150 Opening BINARY mode data connection for big.bin (1024 bytes).\r\n", true, 1024},
        {"150 Opening data connection (3000000000 Bytes)\r\n", true, 3000000000ull},
        {"150 Opening data connection (5 bytes) for file (12 bytes).\r\n", true, 12},
        // pyftpdlib and others: no size at all.
        {"125 Data connection already open. Transfer starting.\r\n", false, 0},
        {"150 File status okay. About to open data connection.\r\n", false, 0},
        // A number in parentheses that is not a byte count.
        {"150 Opening data connection for report(2).txt\r\n", false, 0},
        {"150 Opening connection (127.0.0.1,4,1)\r\n", false, 0},
        {"150 Opening (99999999999999999999999 bytes)\r\n", false, 0},
    };
    for (const Case& c : cases) {
        ULONGLONG size = 0;
        BOOL ok = ParseFtpTransferSize(c.text, &size);
        EXPECT_EQ(c.ok, ok != FALSE) << c.text;
        if (c.ok && ok)
            EXPECT_EQ(c.size, size) << c.text;
    }
}

TEST(FtpReplyValues, SizeReply)
{
    ULONGLONG size = 0;
    EXPECT_TRUE(ParseFtpSizeReply("213 67121009\r\n", &size));
    EXPECT_EQ(67121009ull, size);
    // 4294967296 is 2^32, which 32 bits would turn into 0. The line end is optional.
    EXPECT_TRUE(ParseFtpSizeReply("213 4294967296", &size));
    EXPECT_EQ(4294967296ull, size);
    // The number must be all that follows the code: trailing words, a continuation line with
    // "213-", another code and a missing number are each refused.
    EXPECT_FALSE(ParseFtpSizeReply("213 12 bytes\r\n", &size));
    EXPECT_FALSE(ParseFtpSizeReply("213-status follows\r\n", &size));
    EXPECT_FALSE(ParseFtpSizeReply("550 big.bin: not a regular file\r\n", &size));
    EXPECT_FALSE(ParseFtpSizeReply("213 \r\n", &size));
}

TEST(FtpReplyValues, ReplyCodeIsTheFirstCodedLine)
{
    EXPECT_EQ(230, GetFtpReplyCode(CFtpReply("230-Welcome\r\n230-to the site\r\n230 Login successful.\r\n")));
    // Lines may end in a bare line feed, and a line without a code inside a multi-line reply is
    // passed over.
    EXPECT_EQ(220, GetFtpReplyCode(CFtpReply("220-banner\nsecond line of text\n220 ready\n")));
    // -1 stands for a reply with no code, and an empty reply gives the same.
    EXPECT_EQ(-1, GetFtpReplyCode(CFtpReply("no code here\r\n")));
    EXPECT_EQ(-1, GetFtpReplyCode(CFtpReply("")));
}
