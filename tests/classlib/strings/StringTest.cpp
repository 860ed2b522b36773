#include <gtest/gtest.h>

#include "classlib/Collections.h"
#include "classlib/String.h"

TEST(CString, SlicesClampToTheText) {
  CString s("download.zip");
  EXPECT_EQ(s.Mid(9), "zip");
  EXPECT_EQ(s.Mid(9, 100), "zip");
  EXPECT_EQ(s.Mid(50), "");
  EXPECT_EQ(s.Mid(-3, 4), "down");
  EXPECT_EQ(s.Left(0), "");
  EXPECT_EQ(s.Left(99), "download.zip");
  EXPECT_EQ(s.Right(3), "zip");
  EXPECT_EQ(s.Right(99), "download.zip");
}

TEST(CString, SearchAndEdit) {
  CString s("a/b/c.tar.gz");
  EXPECT_EQ(s.Find('/'), 1);
  EXPECT_EQ(s.Find('/', 2), 3);
  EXPECT_EQ(s.Find('/', 99), -1);
  EXPECT_EQ(s.Find("tar"), 6);
  EXPECT_EQ(s.ReverseFind('.'), 9);
  EXPECT_EQ(s.FindOneOf(".c"), 4);
  EXPECT_EQ(s.Replace("/", "\\"), 2);
  EXPECT_EQ(s, "a\\b\\c.tar.gz");
  EXPECT_EQ(s.Replace("", "x"), 0);
  EXPECT_EQ(s.Remove('\\'), 2);
  EXPECT_EQ(s, "abc.tar.gz");
  s.Insert(3, "_1");
  s.Insert(100, '!');
  EXPECT_EQ(s, "abc_1.tar.gz!");
  s.Delete(3, 2);
  EXPECT_EQ(s, "abc.tar.gz!");
  CString u("MiXeD");
  EXPECT_EQ(CString(u).MakeLower(), "mixed");
  EXPECT_EQ(CString(u).MakeUpper(), "MIXED");
  EXPECT_EQ(u.CompareNoCase("mixed"), 0);
  EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
}

TEST(CString, TrimAndTokenize) {
  CString s(" \t value \r\n");
  EXPECT_EQ(CString(s).Trim(), "value");
  EXPECT_EQ(CString("xxvaluexx").Trim('x'), "value");
  EXPECT_EQ(CString(";,a,;").TrimLeft(";,"), "a,;");
  CString list("mp3, ogg;;wav");
  int pos = 0;
  CStringArray tokens;
  for (CString t = list.Tokenize(" ,;", pos); pos >= 0; t = list.Tokenize(" ,;", pos)) tokens.Add(t);
  ASSERT_EQ(tokens.GetSize(), 3);
  EXPECT_EQ(tokens[0], "mp3");
  EXPECT_EQ(tokens[1], "ogg");
  EXPECT_EQ(tokens[2], "wav");
}

TEST(CString, FormatGrowsPastSmallBuffers) {
  CString s;
  s.Format("%d byte", 1023);
  EXPECT_EQ(s, "1023 byte");
  CString long_text('x', 1000);
  s.Format("[%s]", long_text.GetString());
  EXPECT_EQ(s.GetLength(), 1002);
  s.AppendFormat("%.2f", 1.5);
  EXPECT_EQ(s.Right(4), "1.50");
}

TEST(CString, BufferAccessAndEmbeddedText) {
  CString s;
  char* p = s.GetBuffer(16);
  std::snprintf(p, 17, "%s", "hello");
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 5);
  p = s.GetBuffer(8);
  p[2] = 'L';
  s.ReleaseBuffer(3);
  EXPECT_EQ(s, "heL");
  EXPECT_EQ(CString(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(CString("abc", 2), "ab");
}

TEST(CArray, InsertRemoveAndCopy) {
  CDWordArray a;
  for (DWORD i = 0; i < 5; ++i) a.Add(i);
  a.InsertAt(1, 9, 2);
  a.RemoveAt(0);
  ASSERT_EQ(a.GetSize(), 6);
  EXPECT_EQ(a[0], 9u);
  EXPECT_EQ(a[1], 9u);
  EXPECT_EQ(a.GetUpperBound(), 5);
  CDWordArray b;
  b.Copy(a);
  b.RemoveAt(0, 3);
  EXPECT_EQ(b.GetSize(), 3);
  EXPECT_EQ(a.GetSize(), 6);
  EXPECT_EQ(b.Append(a), 3);
  EXPECT_EQ(b.GetSize(), 9);
}
