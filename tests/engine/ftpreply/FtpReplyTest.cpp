// FTP control replies: lines and codes of one reply, and whole replies collected from a byte stream.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/FtpReply.h"

namespace {

std::string ReadFixture() {
  std::string path = TW_REPLIES_FIXTURE;
#ifdef _WIN32
  path = "Z:" + path;
#endif
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Feeds the data in pieces of the given size and takes every whole reply as it becomes available.
std::vector<std::string> ReadReplies(CFtpReplyReader& reader, const std::string& data, size_t chunk) {
  std::vector<std::string> replies;
  for (size_t at = 0; at < data.size(); at += chunk) {
    reader.Append(data.data() + at, static_cast<int>(std::min(chunk, data.size() - at)));
    CString reply;
    while (reader.TakeReply(&reply))
      replies.push_back(reply.Str());
  }
  return replies;
}

}  // namespace

TEST(FtpReply, LinesAndCodes) {
  CFtpReply reply("230-Welcome\r\n230-  to the site\r\n\r\n  plain text\n230 Login successful.\r\n");
  ASSERT_EQ(reply.GetCount(), 4);
  EXPECT_STREQ(reply.GetLine(1), "230-  to the site");
  EXPECT_EQ(reply.GetCode(0), 230);
  EXPECT_TRUE(reply.IsContinuation(0));
  EXPECT_EQ(reply.GetCode(2), -1);
  EXPECT_FALSE(reply.IsContinuation(2));
  EXPECT_EQ(reply.GetCode(3), 230);
  EXPECT_FALSE(reply.IsContinuation(3));
  EXPECT_EQ(reply.GetCode(4), -1);
  EXPECT_EQ(reply.GetCode(-1), -1);

  struct Case {
    const char* line;
    int code;
  } cases[] = {{"200", 200}, {"20", -1}, {"2a0 x", -1}, {" 200 x", -1}, {"999-", 999}, {"0001", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CFtpReply(c.line).GetCode(0), c.code) << c.line;
}

TEST(FtpReply, BareLineFeedsGiveTheSameLines) {
  CFtpReply crlf("150 Opening\r\n226 Done\r\n");
  CFtpReply lf("150 Opening\n226 Done\n");
  CFtpReply cr("150 Opening\r226 Done");
  for (const CFtpReply* r : {&lf, &cr}) {
    ASSERT_EQ(r->GetCount(), crlf.GetCount());
    for (int i = 0; i < crlf.GetCount(); i++)
      EXPECT_STREQ(r->GetLine(i), crlf.GetLine(i));
  }
  EXPECT_EQ(CFtpReply("").GetCount(), 0);
  EXPECT_EQ(CFtpReply(nullptr).GetCount(), 0);
  EXPECT_EQ(CFtpReply("\r\n\n\r").GetCount(), 0);
}

TEST(FtpReply, RepliesOfARealServerInAnyPieces) {
  std::string data = ReadFixture();
  ASSERT_FALSE(data.empty());
  const int finals[] = {220, 331, 230, 211, 214, 200, 227, 213, 550, 500, 221};
  for (size_t chunk : {data.size(), size_t(1), size_t(2), size_t(13), size_t(64)}) {
    CFtpReplyReader reader;
    std::vector<std::string> replies = ReadReplies(reader, data, chunk);
    ASSERT_EQ(replies.size(), sizeof finals / sizeof finals[0]) << "pieces of " << chunk;
    std::string joined;
    for (size_t i = 0; i < replies.size(); i++) {
      CFtpReply reply(replies[i].c_str());
      ASSERT_GT(reply.GetCount(), 0);
      EXPECT_EQ(reply.GetCode(reply.GetCount() - 1), finals[i]) << replies[i];
      EXPECT_FALSE(reply.IsContinuation(reply.GetCount() - 1));
      joined += replies[i];
    }
    // Only the LF of the last CR LF may still be held when the data stops right after the CR.
    EXPECT_EQ(joined + std::string(static_cast<size_t>(reader.GetPendingLength()), '\n'), data);
    // FEAT: a continuation line, feature lines without codes, the final line.
    CFtpReply feat(replies[3].c_str());
    EXPECT_TRUE(feat.IsContinuation(0));
    EXPECT_EQ(feat.GetCode(1), -1);
    EXPECT_STREQ(feat.GetLine(feat.GetCount() - 1), "211 End FEAT.");
  }
}

TEST(FtpReply, AReplyCutMidLineWaits) {
  CFtpReplyReader reader;
  CString reply;
  reader.Append("227 Entering Passive Mode (10,0,0", 33);
  EXPECT_FALSE(reader.TakeReply(&reply));
  reader.Append(",5,4,1).\r", 9);
  ASSERT_TRUE(reader.TakeReply(&reply));
  EXPECT_STREQ(reply, "227 Entering Passive Mode (10,0,0,5,4,1).\r");
  // The LF of that CR LF comes with the next reply and is not a line of it.
  reader.Append("\n150 Here", 9);
  EXPECT_FALSE(reader.TakeReply(&reply));
  reader.Append(" (1024 bytes)\r\n", 15);
  ASSERT_TRUE(reader.TakeReply(&reply));
  CFtpReply r(reply);
  ASSERT_EQ(r.GetCount(), 1);
  EXPECT_STREQ(r.GetLine(0), "150 Here (1024 bytes)");
  EXPECT_FALSE(reader.TakeReply(&reply));
}

TEST(FtpReply, AMultiLineReplyEndsOnlyWithItsOwnCode) {
  CFtpReplyReader reader;
  CString reply;
  const char* parts[] = {"220-Welcome\r\n", "220-still here\r\n", "123 not the end\r\n", "220-x\r\n",
                         "2200 not either\r\n", "220\r\n", "331 next\r\n"};
  std::vector<std::string> replies;
  for (const char* p : parts) {
    reader.Append(p, static_cast<int>(strlen(p)));
    while (reader.TakeReply(&reply))
      replies.push_back(reply.Str());
    if (p != parts[5] && p != parts[6]) {
      EXPECT_TRUE(replies.empty()) << p;
    }
  }
  ASSERT_EQ(replies.size(), 2u);
  CFtpReply first(replies[0].c_str());
  EXPECT_EQ(first.GetCount(), 6);
  EXPECT_STREQ(first.GetLine(5), "220");
  EXPECT_EQ(replies[1], "331 next\r\n");

  // Several replies in one read come out one at a time; a line without a code stands alone.
  reader.Append("200 a\r\nnoise\r\n226 b\r\n", 22);
  std::vector<std::string> got;
  while (reader.TakeReply(&reply))
    got.push_back(reply.Str());
  EXPECT_EQ(got, (std::vector<std::string>{"200 a\r\n", "noise\r\n", "226 b\r\n"}));
}

TEST(FtpReply, WhatIsHeldIsBounded) {
  CFtpReplyReader reader;
  CString reply;
  std::string endless(1000, 'x');
  int rounds = 0;
  while (!reader.TakeReply(&reply)) {
    reader.Append(endless.data(), static_cast<int>(endless.size()));
    ASSERT_LE(reader.GetPendingLength(), CFtpReplyReader::kMaxPending + 1000);
    ASSERT_LT(++rounds, 1000);
  }
  EXPECT_GT(reply.GetLength(), CFtpReplyReader::kMaxPending);
  EXPECT_EQ(reader.GetPendingLength(), 0);

  // A multi-line reply that never ends is bounded the same way.
  reader.Append("211-start\r\n", 11);
  std::string line = " feature line\r\n";
  bool handedOut = false;
  for (int i = 0; i < 10000 && !handedOut; i++) {
    reader.Append(line.data(), static_cast<int>(line.size()));
    handedOut = reader.TakeReply(&reply);
  }
  EXPECT_TRUE(handedOut);
  reader.Append("200 fine\r\n", 10);
  ASSERT_TRUE(reader.TakeReply(&reply));
  EXPECT_STREQ(reply, "200 fine\r\n");
}
