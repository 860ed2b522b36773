// The helpers over the service's enumerations: a phone book larger than the first buffer, names that
// differ only in case, a failed enumeration.
#include <gtest/gtest.h>

#include <string>

#include "FakeRasApi.h"
#include "engine/RasApi.h"

TEST(RasApiHelpers, EnumeratesAPhoneBookLargerThanTheFirstBuffer)
{
    CFakeRasApi ras;
    for (int i = 0; i < 40; ++i)
        ras.AddEntry("Line " + std::to_string(i), "555", "u", "p", true);
    CStringArray names;
    ASSERT_TRUE(EnumRasEntryNames(&ras, names));
    ASSERT_EQ(names.GetSize(), 40);
    EXPECT_STREQ(names[0], "Line 0");
    EXPECT_STREQ(names[39], "Line 39");
}

TEST(RasApiHelpers, FindsTheEntrysConnectionWithoutRegardToCase)
{
    CFakeRasApi ras;
    ras.AddConnection("Other");
    HRASCONN hOffice = ras.AddConnection("OFFICE");
    HRASCONN h = 0;
    EXPECT_TRUE(FindRasConnection(&ras, "office", &h));
    EXPECT_EQ(h, hOffice);
    EXPECT_FALSE(FindRasConnection(&ras, "Home", &h));
    EXPECT_EQ(h, (HRASCONN)0);
    EXPECT_FALSE(FindRasConnection(nullptr, "office", &h));
}
