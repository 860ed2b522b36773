// The browser integration record and the browser's context-menu entry, under a settings root of the
// test's own.
#include <winsock2.h>
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include "core/FileUtils.h"
#include "core/RegistryRoot.h"
#include "ui/IntegrationSettings.h"

namespace {

// Writes settings and the menu entry through the program's own functions, then checks them by
// GetIntegration or by reading the registry directly. The settings go under this key once
// SetRegistryRoot has named it. The menu entry is addressed straight from HKEY_CURRENT_USER, so
// the fixture deletes that key separately, before and after each test.
const char kTestRoot[] = "Software\\Orvane\\TarnwickIntegrationTest";

class IntegrationSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::SHDeleteKeyA(HKEY_CURRENT_USER, kTestRoot);
        ::SHDeleteKeyA(HKEY_CURRENT_USER, kBrowserMenuKey);
        SetRegistryRoot(kTestRoot);
    }
    void TearDown() override
    {
        SetRegistryRoot(nullptr);
        ::SHDeleteKeyA(HKEY_CURRENT_USER, kTestRoot);
        ::SHDeleteKeyA(HKEY_CURRENT_USER, kBrowserMenuKey);
    }

    // Gives a REG_DWORD as decimal text, so 0x22 comes back as "34", and other types as the string
    // stored. A null name reads the key's default value.
    static std::string MenuValue(const char* name)
    {
        char buf[1024] = "";
        DWORD size = sizeof buf, type = 0;
        if (::SHGetValueA(HKEY_CURRENT_USER, kBrowserMenuKey, name, &type, buf, &size) != ERROR_SUCCESS)
            return "<missing>";
        return type == REG_DWORD ? std::to_string(*reinterpret_cast<DWORD*>(buf)) : std::string(buf);
    }
};

TEST_F(IntegrationSettingsTest, NothingStoredGivesTheDefaults)
{
    // Starts as TRUE so that the final check proves the call cleared it.
    BOOL menu = TRUE;
    CIntegrationSettings s = GetIntegration(&menu);
    EXPECT_EQ(1u, s.bIEIntercept);
    EXPECT_EQ(1u, s.bMonitorClipboard);
    EXPECT_STREQ("EXE ZIP ARJ RAR LZH Z GZ GZIP TAR BIN MP3 WAV VQF WMA AIFF OGG AVI MPG MPEG QT PLJ ASF MOV WMV "
                 "R0* R1* A0* A1* TIF TIFF PDF DOC",
                 s.csExtList);
    EXPECT_FALSE(menu);
}

TEST_F(IntegrationSettingsTest, StoredValuesReadBackAndTheMenuEntryComesAndGoes)
{
    CIntegrationSettings s;
    // Zero and the short list differ from the defaults, so a read that fell back to those would
    // fail below.
    s.bIEIntercept = 0;
    s.bMonitorClipboard = 1;
    s.csExtList = "ZIP ISO";
    SetIntegration(&s, TRUE);
    BOOL menu = FALSE;
    CIntegrationSettings back = GetIntegration(&menu);
    EXPECT_EQ(0u, back.bIEIntercept);
    EXPECT_EQ(1u, back.bMonitorClipboard);
    EXPECT_STREQ("ZIP ISO", back.csExtList);
    EXPECT_TRUE(menu);
    EXPECT_EQ("34", MenuValue("Contexts"));   // 0x22: links and images
    // The file name is appended directly, so the program folder has to end in a backslash.
    EXPECT_EQ(std::string(GetProgramFolder()) + "TWExtMenu.htm", MenuValue(nullptr));

    SetIntegration(&back, FALSE);
    // menu still holds TRUE from the earlier read, so FALSE here must come from this call.
    GetIntegration(&menu);
    EXPECT_FALSE(menu);
    SetIntegration(&back, FALSE);   // removing an absent entry is no error
    GetIntegration(&menu);
    EXPECT_FALSE(menu);
}

TEST_F(IntegrationSettingsTest, ContextMenuFolderGetsItsBackslash)
{
    RegisterBrowserContextMenu("C:\\Tools\\Tarnwick");
    EXPECT_EQ("C:\\Tools\\Tarnwick\\TWExtMenu.htm", MenuValue(nullptr));
    // Both spellings must give one path: plain appending would make "TarnwickTWExtMenu.htm" of the
    // first, and an unconditional backslash would double it in the second.
    RegisterBrowserContextMenu("C:\\Tools\\Tarnwick\\");
    EXPECT_EQ("C:\\Tools\\Tarnwick\\TWExtMenu.htm", MenuValue(nullptr));
}

}  // namespace
