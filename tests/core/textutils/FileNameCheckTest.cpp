// The check of a typed file name: one table of names and what the file system would make of them.
#include <gtest/gtest.h>

#include "core/FileNameCheck.h"

namespace {

struct NameCase
{
    const char* name;
    EFileNameCheck expected;
};

TEST(FileNameCheck, TableOfNames)
{
    const NameCase cases[] = {
        {"report.pdf", FileNameOk},
        {"a", FileNameOk},
        {"..a", FileNameOk},            // dots with something else make a name
        {"a..b.txt", FileNameOk},
        {"console.txt", FileNameOk},    // only the whole base is a device
        {"com10", FileNameOk},
        {"COM", FileNameOk},
        {"lpt", FileNameOk},
        {"nul_", FileNameOk},
        {"", FileNameEmpty},
        {"a/b", FileNameBadChar},
        {"a\\b", FileNameBadChar},
        {"c:x", FileNameBadChar},
        {"*.txt", FileNameBadChar},
        {"what?", FileNameBadChar},
        {"say \"hi\"", FileNameBadChar},
        {"<x>", FileNameBadChar},
        {"a|b", FileNameBadChar},
        {"tab\there", FileNameBadChar},
        {"..\\up", FileNameBadChar},
        {".", FileNameReserved},
        {"..", FileNameReserved},
        {"...", FileNameReserved},
        {" ", FileNameReserved},
        {" . . ", FileNameReserved},
        {"CON", FileNameReserved},
        {"con", FileNameReserved},
        {"Nul.txt", FileNameReserved},
        {"aux.tar.gz", FileNameReserved},
        {"prn .log", FileNameReserved},
        {"COM1", FileNameReserved},
        {"lpt9.doc", FileNameReserved},
        {"com0", FileNameReserved},
        {"clock$", FileNameReserved},
        {"CONIN$", FileNameReserved},
        {"conout$.x", FileNameReserved},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(c.expected, CheckNewFileName(c.name)) << '"' << c.name << '"';
}

TEST(FileNameCheck, NullIsEmptyAndNoDevice)
{
    EXPECT_EQ(FileNameEmpty, CheckNewFileName(nullptr));
    EXPECT_FALSE(IsDeviceFileName(nullptr));
}

TEST(FileNameCheck, BadCharsAreTheNineOfTheMessage)
{
    EXPECT_STREQ("\\/:*?\"<>|", kFileNameBadChars);
    for (const char* p = kFileNameBadChars; *p; ++p) {
        char name[] = {'x', *p, 'y', '\0'};
        EXPECT_EQ(FileNameBadChar, CheckNewFileName(name)) << name;
    }
}

}  // namespace
