// The start-up's decisions that need no window: the registration switches of the command line, the
// single-instance marker and which handed-over URLs the receiver takes.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "ui/CommandLine.h"
#include "ui/InstanceMutex.h"
#include "ui/URLReceiver.h"

// The switch must be the last word of the line, right after a dash or slash and in any letter
// case; trailing blanks are ignored. In "C:\\my-tools\\Tarnwick.exe" the dash is followed by other
// text, so it selects nothing. Empty and null lines give RegSwitchNone.
TEST(RegistrationSwitch, OnlyAWordThatEndsTheLineAfterADashOrSlashCounts)
{
    struct Case { const char* line; ERegistrationSwitch expected; } cases[] = {
        {"\"C:\\Program Files\\Tarnwick\\Tarnwick.exe\" /RegServer", RegSwitchRegister},
        {"Tarnwick.exe -regserver", RegSwitchRegister},
        {"Tarnwick.exe /REGSERVER  ", RegSwitchRegister},
        {"Tarnwick.exe /UnregServer", RegSwitchUnregister},
        {"Tarnwick.exe -unregSERVER", RegSwitchUnregister},
        {"Tarnwick.exe /RegServer now", RegSwitchNone},
        {"Tarnwick.exe RegServer", RegSwitchNone},
        {"Tarnwick.exe -Embedding", RegSwitchNone},
        {"Tarnwick.exe C:\\lists\\My.twl", RegSwitchNone},
        {"Tarnwick.exe //RegServer", RegSwitchRegister},
        {"C:\\my-tools\\Tarnwick.exe", RegSwitchNone},
        {"Tarnwick.exe /", RegSwitchNone},
        {"", RegSwitchNone},
        {nullptr, RegSwitchNone},
    };
    // A null line is replaced in the failure message, since streaming a null character pointer is
    // undefined.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FindRegistrationSwitch(c.line)) << (c.line ? c.line : "(null)");
}

// The marker is state of the whole process, so the calls depend on their order, and each test has
// to end with it closed for the next one.
TEST(InstanceMarker, ExistsFromCreationUntilClosed)
{
    EXPECT_FALSE(IsInstanceRunning());
    EXPECT_FALSE(CloseInstanceMutex());
    EXPECT_TRUE(CreateInstanceMutex());
    EXPECT_TRUE(IsInstanceRunning());
    EXPECT_TRUE(CreateInstanceMutex());   // a second call keeps the one handle
    // One close undoes both creations, which shows that the second call added no handle.
    EXPECT_TRUE(CloseInstanceMutex());
    EXPECT_FALSE(IsInstanceRunning());
    EXPECT_FALSE(CloseInstanceMutex());
}

TEST(InstanceMarker, CreatingAnExistingOneFailsAndKeepsNoHandle)
{
    // Another holder (as a second process would be) made the mutex first.
    HANDLE hOther = ::CreateMutexA(nullptr, TRUE, kInstanceMutexName);
    ASSERT_NE(nullptr, hOther);
    // CreateMutex returns a valid handle even for a name that already exists, so the function has
    // to release that handle before it reports failure. A named mutex lives until its last handle
    // is closed, which is how the check after closing hOther would reveal a leak.
    EXPECT_FALSE(CreateInstanceMutex());
    EXPECT_FALSE(CloseInstanceMutex()) << "no handle is kept for a mutex another holder made";
    ::CloseHandle(hOther);
    EXPECT_FALSE(IsInstanceRunning()) << "the failed attempt left a handle open";
    EXPECT_TRUE(CreateInstanceMutex());
    EXPECT_TRUE(CloseInstanceMutex());
}

TEST(ReceivableUrl, HttpAndFtpOnly)
{
    for (const char* url : {"http://host/file.zip", "HTTP://host/a", "ftp://user@host/pub/x.tar.gz", "Ftp://h/x",
                            "  http://host/padded.zip  "})
        EXPECT_TRUE(IsReceivableURL(url)) << url;
    // A scheme alone is not enough: a host must follow, and both slashes are required.
    for (const char* url : {"", "   ", "http://", "ftp://", "https://host/x.zip", "file:///C:/x.zip", "javascript:x",
                            "mailto:a@b", "host/file.zip", "http:/host/x"})
        EXPECT_FALSE(IsReceivableURL(url)) << url;
    EXPECT_FALSE(IsReceivableURL(nullptr));
}
