/*
 * Checks the registry key wrapper against real keys: opening and creating, then reading and
 * writing numbers, strings, scrambled strings and binary blocks. The raw helper plants values of
 * the wrong type or size that the wrapper's own writers would not produce. Outputs are preset
 * before the failing reads, since what a refused read does to the caller's variable is part of
 * what is checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/RegistryKey.h"
#include "core/registry/TestRegistryRoot.h"

namespace {

// The root is declared first and so outlives m_key, and deletes the tree only after that object is
// gone.
class RegistryKeyTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(m_root.OpenKey(m_key)); }
  CTestRegistryRoot m_root;
  CRegistryKey m_key;
};

TEST_F(RegistryKeyTest, OpenRefusesNullEmptyAndMissingKeys) {
  CRegistryKey k;
  EXPECT_FALSE(k.Open(NULL, "x"));
  // Windows takes a null or empty subkey name to mean the parent itself, so the wrapper has to
  // turn it away.
  EXPECT_FALSE(k.Open(HKEY_CURRENT_USER, NULL));
  EXPECT_FALSE(k.Open(HKEY_CURRENT_USER, ""));
  EXPECT_FALSE(k.Create(HKEY_CURRENT_USER, ""));
  EXPECT_FALSE(k.Open(m_key, "Missing"));
  EXPECT_FALSE(k.m_bOpened);
  EXPECT_TRUE(k.OpenOrCreate(m_key, "Made", FALSE));
  EXPECT_TRUE(k.m_bCreated);
  k.Close();
  // The created flag belongs to the open key and is cleared by Close.
  EXPECT_FALSE(k.m_bCreated);
  EXPECT_TRUE(k.OpenOrCreate(m_key, "Made", TRUE));
  EXPECT_TRUE(k.m_bOpened);
}

TEST_F(RegistryKeyTest, DWordsAcceptOnlyFourByteValues) {
  EXPECT_TRUE(m_key.WriteDWord("d", 0xDEADBEEF));
  DWORD d = 0;
  EXPECT_TRUE(m_key.ReadDWord("d", &d));
  EXPECT_EQ(0xDEADBEEFu, d);
  EXPECT_FALSE(m_key.WriteDWord("", 1));
  EXPECT_FALSE(m_key.ReadDWord(NULL, &d));

  ULONGLONG q = 5;
  SetRawValue(m_key, "qword", REG_BINARY, &q, sizeof(q));
  SetRawValue(m_key, "str", REG_SZ, "12", 3);
  // "abc" with its terminator is exactly four bytes long, so the size alone cannot decide: the
  // type must be checked too.
  SetRawValue(m_key, "str4", REG_SZ, "abc", 4);
  int i = 77;
  EXPECT_FALSE(m_key.ReadInt("qword", &i));
  EXPECT_FALSE(m_key.ReadInt("str", &i));
  EXPECT_FALSE(m_key.ReadInt("str4", &i));
  EXPECT_FALSE(m_key.ReadInt("missing", &i));
  EXPECT_EQ(77, i);
  DWORD four = 9;
  // Four bytes of REG_BINARY do pass as a number, so REG_DWORD is not the only type accepted.
  SetRawValue(m_key, "bin4", REG_BINARY, &four, 4);
  EXPECT_TRUE(m_key.ReadInt("bin4", &i));
  EXPECT_EQ(9, i);
}

TEST_F(RegistryKeyTest, StringsOfAnyLengthAndUnterminatedValuesReadBack) {
  std::string longText(5000, 'x');
  // A different last character, at index 4999 of 5000, reveals a cut or shifted tail.
  longText[4999] = 'y';
  EXPECT_TRUE(m_key.WriteString("long", longText.c_str()));
  CString s;
  ASSERT_TRUE(m_key.ReadString("long", &s));
  EXPECT_EQ(5000, s.GetLength());
  EXPECT_EQ('y', s[4999]);

  // The registry stores the three bytes as given, so the reader must supply the terminator itself.
  SetRawValue(m_key, "noNul", REG_SZ, "abc", 3);
  ASSERT_TRUE(m_key.ReadString("noNul", &s));
  EXPECT_STREQ("abc", s);

  s = "keep";
  DWORD d = 3;
  SetRawValue(m_key, "dword", REG_DWORD, &d, 4);
  EXPECT_FALSE(m_key.ReadString("dword", &s));
  EXPECT_FALSE(m_key.ReadString("missing", &s));
  EXPECT_STREQ("keep", s);
  EXPECT_FALSE(m_key.WriteString(NULL, "x"));
  EXPECT_FALSE(m_key.WriteString("x", NULL));
}

TEST_F(RegistryKeyTest, ScrambledStringsNeverStoreTheClearText) {
  EXPECT_TRUE(m_key.WriteString("pw", "Secret|{pass}", 1));
  DWORD type = 0;
  std::string raw;
  ASSERT_TRUE(GetRawValue(m_key, "pw", &type, &raw));
  EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
  // The type stays REG_SZ, so only the content tells a scrambled value from a plain one.
  EXPECT_EQ(std::string::npos, raw.find("Secret"));
  CString s;
  ASSERT_TRUE(m_key.ReadString("pw", &s, TRUE));
  EXPECT_STREQ("Secret|{pass}", s);

  // A plain value is not in scrambled form: refused, the output untouched.
  m_key.WriteString("plain", "Secret", 0);
  s = "before";
  EXPECT_FALSE(m_key.ReadString("plain", &s, TRUE));
  EXPECT_STREQ("before", s);
}

TEST_F(RegistryKeyTest, BinaryOfWrongLengthIsZeroedAndMissingKeepsItsValue) {
  BYTE block[24];
  memset(block, 0x11, sizeof(block));
  // Both failures return FALSE but differ in effect: a missing value leaves the buffer as it was,
  // while one of the wrong length clears it. A caller's default therefore survives only the first.
  EXPECT_FALSE(m_key.ReadBinary("missing", block, sizeof(block)));
  EXPECT_EQ(0x11, block[23]);
  BYTE sixteen[16];
  memset(sixteen, 0x22, sizeof(sixteen));
  // Sixteen bytes for a buffer of 24: all 24 are cleared, with no partial copy kept.
  m_key.WriteBinary("short", sixteen, sizeof(sixteen));
  EXPECT_FALSE(m_key.ReadBinary("short", block, sizeof(block)));
  for (BYTE b : block) EXPECT_EQ(0, b);
  memset(block, 0x33, sizeof(block));
  m_key.WriteBinary("exact", block, sizeof(block));
  BYTE back[24] = {};
  EXPECT_TRUE(m_key.ReadBinary("exact", back, sizeof(back)));
  EXPECT_EQ(0, memcmp(block, back, sizeof(back)));
}

}  // namespace
