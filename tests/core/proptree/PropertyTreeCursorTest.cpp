// Building and reading a property tree through its cursor.
#include <gtest/gtest.h>

#include "core/PropertyTree.h"
#include "core/proptree/TreeDump.h"

TEST(PropertyTreeCursor, BuildingRefusesWhatCannotBeWritten) {
  CPropertyTree tree;
  // A name must be non-null and non-empty, and a string value non-null, though it may be empty.
  // Refused calls add nothing, as the dump at the end shows.
  EXPECT_FALSE(tree.AddNumber(nullptr, 1));
  EXPECT_FALSE(tree.AddNumber("", 1));
  EXPECT_FALSE(tree.AddString("", "x"));
  EXPECT_FALSE(tree.AddString("a", nullptr));
  EXPECT_TRUE(tree.AddString("a", ""));
  // The root cannot be closed. The call reports false and the cursor stays on the root.
  EXPECT_FALSE(tree.EndGroup());
  EXPECT_EQ(tree.GetCurrentGroup(), tree.GetRoot());
  EXPECT_TRUE(tree.BeginGroup("G"));
  EXPECT_TRUE(tree.EndGroup());
  EXPECT_FALSE(tree.EndGroup());
  EXPECT_EQ(DumpTree(*tree.GetRoot()), "TW{a=,G{}}");
}

TEST(PropertyTreeCursor, NumbersReadBackAsTheir32Bits) {
  CPropertyTree tree;
  tree.AddNumber("max", 4294967295u);
  tree.AddNumber("zero", 0);
  int value = 0;
  ASSERT_TRUE(tree.GetNumber("max", &value));
  // The value comes back through an int, where 4294967295 reads as -1. Cast back to unsigned it is
  // the same 32 bits.
  EXPECT_EQ(static_cast<unsigned int>(value), 4294967295u);
  ASSERT_TRUE(tree.GetNumber("zero", &value));
  EXPECT_EQ(value, 0);

  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"12", true, 12},   {"007", true, 7},  {"12a", false, 0}, {"", false, 0},
      {" 1", false, 0},   {"-1", false, 0},  {"1.5", false, 0}, {"4294967296", true, 0},
  };
  // Text is read as plain decimal digits, so "007" gives 7, while signs, blanks and points are
  // refused. Too large a number is not refused but wraps: 4294967296 is 2 to the power 32 and
  // gives 0.
  for (const Case& c : cases) {
    CPropertyTree t;
    t.AddString("n", c.text);
    // The preset 99 shows that a failed read leaves the caller's variable alone.
    int out = 99;
    EXPECT_EQ(t.GetNumber("n", &out), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.value : 99) << c.text;
  }
  EXPECT_FALSE(tree.GetNumber("missing", &value));
}

TEST(PropertyTreeCursor, ReadingFindsTheFirstExactNameAndWalksRepeatedGroups) {
  CPropertyTree tree;
  for (int i = 0; i < 3; i++) {
    tree.BeginGroup("TASK");
    tree.AddNumber("n", static_cast<UINT>(i));
    tree.EndGroup();
  }
  tree.AddString("task", "lower");
  EXPECT_EQ(tree.FindChild("TASK"), tree.GetRoot()->GetChild(0));
  CString s;
  ASSERT_TRUE(tree.GetString("task", &s));
  EXPECT_STREQ(s, "lower");
  // Names are compared with their case: "TASK" and "task" exist here, but "Task" does not.
  EXPECT_FALSE(tree.GetString("Task", &s));
  EXPECT_FALSE(tree.EnterGroup("nothing"));

  int sum = 0;
  // The root is kept in its own pointer, because PushGroup moves the cursor into the child during
  // the loop and EndGroup brings it back.
  CPropertyNode* root = tree.GetCurrentGroup();
  for (int i = 0; i < root->GetChildCount(); i++) {
    CPropertyNode* child = root->GetChild(i);
    if (!child->m_bGroup || child->m_csName != "TASK")
      continue;
    // Takes the node itself and not a name, so each of the groups with the same name can be
    // visited. The sum is 0 + 1 + 2 = 3.
    ASSERT_TRUE(tree.PushGroup(child));
    int n = 0;
    ASSERT_TRUE(tree.GetNumber("n", &n));
    sum += n;
    ASSERT_TRUE(tree.EndGroup());
  }
  EXPECT_EQ(sum, 3);
  EXPECT_FALSE(tree.PushGroup(nullptr));
}

TEST(PropertyTreeCursor, OnlyGroupsAreEntered) {
  // A damaged file may hold a leaf where a group is expected, before the group or instead of it.
  CPropertyTree tree;
  ASSERT_TRUE(tree.LoadText("TW\r\n{\r\n\tLOGIN : |x|\r\n\tLOGIN\r\n\t{\r\n\t\tUsername : |joe|\r\n\t}\r\n"
                            "\tSECT_LIST : |y|\r\n}\r\n"));
  EXPECT_FALSE(tree.EnterGroup("SECT_LIST"));
  EXPECT_FALSE(tree.PushGroup(tree.FindChild("SECT_LIST")));
  EXPECT_EQ(tree.GetCurrentGroup(), tree.GetRoot());
  // A leaf named LOGIN stands before the group of that name. EnterGroup has to pass over it and
  // find the group.
  ASSERT_TRUE(tree.EnterGroup("LOGIN"));
  CString user;
  EXPECT_TRUE(tree.GetString("Username", &user));
  EXPECT_STREQ(user, "joe");
}

TEST(PropertyTreeCursor, ScrambledStringsReadBackOnlyScrambled) {
  CPropertyTree tree;
  // The value contains the characters the file format itself uses, along with a line break, so it
  // would show any gap in the scrambling or escaping.
  ASSERT_TRUE(tree.AddString("Password", "p|a{s}s%\r\n", TRUE));
  tree.AddString("Plain", "not scrambled");
  EXPECT_FALSE(tree.FindChild("Password")->m_csValue.Find("p|a") >= 0);
  CPropertyTree back;
  ASSERT_TRUE(back.LoadText(tree.FormatText()));
  CString out = "unchanged";
  ASSERT_TRUE(back.GetString("Password", &out, TRUE));
  EXPECT_STREQ(out, "p|a{s}s%\r\n");
  out = "unchanged";
  // Asking for a plain value as a scrambled one fails and leaves the output string as it was.
  EXPECT_FALSE(back.GetString("Plain", &out, TRUE));
  EXPECT_STREQ(out, "unchanged");
}
