// The text form of property trees: layout, escaping, the marker of escaped files, old files and syntax
// errors.
#include <gtest/gtest.h>

#include <string>

#include "core/PropertyParser.h"
#include "core/PropertyTree.h"
#include "core/PropertyWriter.h"
#include "core/proptree/TreeDump.h"

namespace {

const char kSevenLines[] =
    "TW\r\r\n{\r\r\n\tA\r\r\n\t{\r\r\n\t\tx : |1|\r\r\n\t}\r\r\n}\r\r\n";

void BuildSample(CPropertyTree& tree) {
  tree.BeginGroup("A");
  tree.AddNumber("x", 1);
  tree.EndGroup();
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

}  // namespace

TEST(PropertyTreeText, NodeWritesTheSevenLineLayout) {
  CPropertyTree tree;
  BuildSample(tree);
  CPropertyWriter writer(FALSE);
  tree.GetRoot()->Write(writer, 0);
  EXPECT_EQ(std::string(writer.GetText()), kSevenLines);
}

TEST(PropertyTreeText, FileTextIsTheLayoutWithTheMarkerFirst) {
  CPropertyTree tree;
  BuildSample(tree);
  std::string expected = Replace(kSevenLines, "{\r\r\n\tA", "{\r\r\n\tValueEscapes : |1|\r\r\n\tA");
  EXPECT_EQ(std::string(tree.FormatText()), expected);
}

TEST(PropertyTreeText, LineEndsOfEveryKindReadTheSame) {
  for (const char* lineEnd : {"\r\r\n", "\r\n", "\n", "\r"}) {
    CPropertyTree tree;
    ASSERT_TRUE(tree.LoadText(Replace(kSevenLines, "\r\r\n", lineEnd).c_str())) << "line end " << lineEnd;
    EXPECT_EQ(DumpTree(*tree.GetRoot()), "TW{A{x=1}}");
  }
}

TEST(PropertyTreeText, EveryKindOfValueRoundTrips) {
  const char* values[] = {
      "",        "plain",        "a|b",           "{",         "}",        "{x}",       "|",   "||",
      "50%",     "%25",          "%7C literal",   "%",         "%%",       "100%A",     "CR\rin",
      "LF\nin",  "CRLF\r\nend",  "\r\r\n",        "tab\tin",   " lead",    "trail ",    "a : |b|",
      "TW",      "\x80\xff high", "http://h/a?b=1&c={2}|3%20", "x\r\n}\r\n{\r\ny : |z|",
  };
  CPropertyTree tree;
  tree.BeginGroup("Values");
  int n = 0;
  for (const char* v : values) {
    CString name;
    name.Format("v%d", n++);
    ASSERT_TRUE(tree.AddString(name, v));
  }
  tree.BeginGroup("Inner");
  tree.AddString("last", "}|{%");
  tree.EndGroup();
  tree.EndGroup();
  tree.AddNumber("after", 7);
  std::string before = DumpTree(*tree.GetRoot());

  CString text = tree.FormatText();
  CPropertyTree back;
  ASSERT_TRUE(back.LoadText(text));
  EXPECT_EQ(DumpTree(*back.GetRoot()), before);
  ASSERT_TRUE(back.EnterGroup("Values"));
  for (int i = 0; i < n; i++) {
    CString name, got;
    name.Format("v%d", i);
    ASSERT_TRUE(back.GetString(name, &got)) << name;
    EXPECT_EQ(std::string(got), values[i]) << name;
  }
  // A second round keeps the text byte for byte (no CR gained per save).
  EXPECT_EQ(std::string(back.FormatText()), std::string(text));
}

TEST(PropertyTreeText, ValueWithANulRoundTrips) {
  CPropertyTree tree;
  tree.GetRoot()->AddChild(std::make_unique<CPropertyNode>(FALSE, "bin", nullptr));
  tree.GetRoot()->GetChild(0)->m_csValue = CString("a\0b", 3);
  CPropertyTree back;
  ASSERT_TRUE(back.LoadText(tree.FormatText()));
  ASSERT_EQ(back.GetRoot()->GetChildCount(), 1);
  EXPECT_EQ(back.GetRoot()->GetChild(0)->m_csValue.Str(), std::string("a\0b", 3));
}

TEST(PropertyTreeText, UnmarkedFilesAreReadAsTheyStand) {
  // Written by earlier versions: nothing escaped, no marker.
  const char old[] =
      "TW\r\r\n{\r\r\n\tD\r\r\n\t{\r\r\n\t\tURL : |http://h/a%20b%7C%zz%|\r\r\n"
      "\t\tNote : |two\r\r\nlines|\r\r\n\t\tEmpty : ||\r\r\n\t}\r\r\n\tn :|5|\r\r\n}\r\r\n";
  CPropertyTree tree;
  ASSERT_TRUE(tree.LoadText(old));
  EXPECT_EQ(DumpTree(*tree.GetRoot()), "TW{D{URL=http://h/a%20b%7C%zz%,Note=two\r\r\nlines,Empty=},n=5}");
}

TEST(PropertyTreeText, OnlyTheMarkerFirstInTheRootTurnsDecodingOn) {
  CPropertyTree marked;
  ASSERT_TRUE(marked.LoadText("TW\n{\n ValueEscapes : |1|\n a : |%7C%25%41%4|\n G\n {\n b : |%7D|\n }\n}\n"));
  EXPECT_EQ(DumpTree(*marked.GetRoot()), "TW{a=|%A%4,G{b=}}}");

  CPropertyTree notFirst;
  ASSERT_TRUE(notFirst.LoadText("TW\n{\n a : |%7C|\n ValueEscapes : |1|\n}\n"));
  EXPECT_EQ(DumpTree(*notFirst.GetRoot()), "TW{a=%7C,ValueEscapes=1}");
}

TEST(PropertyTreeText, BracesInsideAnOldValueStayInTheValue) {
  CPropertyTree tree;
  ASSERT_TRUE(tree.LoadText("TW\n{\n G\n {\n a : |x}y{z|\n b : |2|\n }\n c : |3|\n}\n"));
  EXPECT_EQ(DumpTree(*tree.GetRoot()), "TW{G{a=x}y{z,b=2},c=3}");
}

TEST(PropertyTreeText, SeparatorFormsOfTheFormat) {
  struct Case {
    const char* text;
    bool ok;
    const char* dump;
  } cases[] = {
      {"x : |1|", true, "TW{x=1}"},
      {"x :|1|", true, "TW{x=1}"},
      {"x\t:\t|1|", true, "TW{x=1}"},
      // No blank before the colon: the "|" only ends the name, and what follows is read as names.
      {"x:|1| y : |2|", true, "TW{1y=2}"},
      // A blank after a colon glued to the name fails.
      {"x: |1|", false, ""},
      {"|1|", false, ""},
      {"{ x : |1| }", false, ""},
      {": |1|", false, ""},
  };
  for (const Case& c : cases) {
    CPropertyTree tree;
    EXPECT_EQ(tree.LoadText(c.text), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(DumpTree(*tree.GetRoot()), c.dump) << c.text;
    }
  }
}

TEST(PropertyTreeText, AGroupNamedTwIsReadIntoItsParent) {
  CPropertyTree tree;
  ASSERT_TRUE(tree.LoadText("A\n{\n a : |1|\n}\nTW\n{\n b : |2|\n}\n c : |3|\n"));
  // The outer TW maps onto the root; its "}" ends the read.
  EXPECT_EQ(DumpTree(*tree.GetRoot()), "TW{A{a=1},b=2}");
}

TEST(PropertyTreeText, AFileCutBeforeItsLastBraceLoads) {
  CPropertyTree tree;
  ASSERT_TRUE(tree.LoadText("TW\r\r\n{\r\r\n\tA\r\r\n\t{\r\r\n\t\tx : |1|\r\r\n"));
  EXPECT_EQ(DumpTree(*tree.GetRoot()), "TW{A{x=1}}");
  CPropertyTree empty;
  EXPECT_TRUE(empty.LoadText(""));
  EXPECT_EQ(DumpTree(*empty.GetRoot()), "TW{}");
}

TEST(PropertyTreeText, SyntaxErrorsLeaveTheTreeAsItWas) {
  std::string deep;
  for (int i = 0; i < CPropertyParser::kMaxDepth + 1; i++)
    deep += "g {";
  std::string veryDeep;
  for (int i = 0; i < 200000; i++)
    veryDeep += "g{";
  const std::string bad[] = {
      "TW\n{\n {\n}\n}\n",           // a group without a name
      "TW\n{\n a : |1|\n : |2|\n}",  // a colon without a name before it
      "TW\n{\n |2|\n}",              // a value without a name
      "TW\n{\n a: |1|\n}",           // blank after a glued colon
      deep,
      veryDeep,
  };
  for (const std::string& text : bad) {
    CPropertyTree tree;
    tree.BeginGroup("Kept");
    tree.AddString("k", "v");
    std::string before = DumpTree(*tree.GetRoot());
    EXPECT_FALSE(tree.LoadText(text.c_str())) << text.substr(0, 40);
    EXPECT_EQ(DumpTree(*tree.GetRoot()), before);
    EXPECT_STREQ(tree.GetCurrentGroup()->m_csName, "Kept");
  }
}

TEST(PropertyTreeText, NestingUpToTheBoundLoads) {
  std::string text;
  for (int i = 0; i < CPropertyParser::kMaxDepth; i++)
    text += "g {";
  text += "x : |1|";
  CPropertyTree tree;
  ASSERT_TRUE(tree.LoadText(text.c_str()));
  const CPropertyNode* node = tree.GetRoot();
  int depth = 0;
  while (node->GetChildCount() == 1 && node->GetChild(0)->m_bGroup) {
    node = node->GetChild(0);
    depth++;
  }
  EXPECT_EQ(depth, CPropertyParser::kMaxDepth);
  ASSERT_EQ(node->GetChildCount(), 1);
  EXPECT_STREQ(node->GetChild(0)->m_csValue, "1");
}

TEST(PropertyTreeText, BinaryGarbageNeverCrashes) {
  unsigned int seed = 12345;
  for (int round = 0; round < 200; round++) {
    std::string text;
    int len = 1 + round * 7;
    for (int i = 0; i < len; i++) {
      seed = seed * 1103515245u + 12345u;
      char c = static_cast<char>((seed >> 16) & 0xFF);
      if (c == 0) c = '{';
      text += c;
    }
    CPropertyTree tree;
    tree.LoadText(text.c_str());
    tree.FormatText();
  }
}

TEST(PropertyTreeText, AnInnerGroupNamedTwKeepsItsParentsName) {
  CPropertyTree tree;
  ASSERT_TRUE(tree.LoadText("TW\n{\n N\n {\n TW\n {\n a : |1|\n }\n b : |2|\n }\n}\n"));
  // The inner group's "}" ends its parent, as it always has; the parent stays N.
  EXPECT_EQ(DumpTree(*tree.GetRoot()), "TW{N{a=1},b=2}");
  CPropertyTree back;
  ASSERT_TRUE(back.LoadText(tree.FormatText()));
  EXPECT_EQ(DumpTree(*back.GetRoot()), DumpTree(*tree.GetRoot()));
}
