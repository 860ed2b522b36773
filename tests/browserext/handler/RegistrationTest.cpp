// Registration through the system's registration tool: every key of the class, its ProgIDs, the browser
// helper object key and the type library appear, the class can be created through COM, and unregistration
// takes all of it away again (the "CLSID" key itself stays).
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <gtest/gtest.h>

#include <string>

#include "Pandrel.h"
#include "browserext/ExtensionTestSupport.h"
#include "browserext/FakeBrowser.h"

using namespace tw_test;

namespace {

const char kClassKey[] = "CLSID\\{F4A27D22-E603-4B1B-B8D0-1CF7D57E56F2}";
const char kHelperKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\"
                          "{F4A27D22-E603-4B1B-B8D0-1CF7D57E56F2}";
const char kTypeLibKey[] = "TypeLib\\{009983A9-C478-4394-9118-67B812781FE5}";

bool KeyExists(HKEY root, const std::string& path)
{
    HKEY h = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(h);
    return true;
}

std::string RegString(HKEY root, const std::string& path, const char* name)
{
    HKEY h = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return "<missing>";
    char buf[2048] = "";
    DWORD size = sizeof buf - 1, type = 0;
    LONG rc = ::RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    ::RegCloseKey(h);
    return rc == ERROR_SUCCESS && type == REG_SZ ? std::string(buf) : "<missing>";
}

int RunRegsvr32(const std::string& args) { return RunAndWait("regsvr32.exe " + args, 60000); }

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

TEST(RegistrationTest, Regsvr32WritesEveryKeyAndUnregistrationRemovesThem)
{
    const std::string dll = PandrelPath();
    ASSERT_EQ(0, RunRegsvr32("/s \"" + dll + "\""));

    EXPECT_EQ("IEHandler Class", RegString(HKEY_CLASSES_ROOT, kClassKey, nullptr));
    EXPECT_EQ("Pandrel.IEHandler.1", RegString(HKEY_CLASSES_ROOT, std::string(kClassKey) + "\\ProgID", nullptr));
    EXPECT_EQ("Pandrel.IEHandler",
              RegString(HKEY_CLASSES_ROOT, std::string(kClassKey) + "\\VersionIndependentProgID", nullptr));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, std::string(kClassKey) + "\\Programmable"));
    EXPECT_EQ(Lower(dll), Lower(RegString(HKEY_CLASSES_ROOT, std::string(kClassKey) + "\\InprocServer32", nullptr)));
    EXPECT_EQ("Apartment", RegString(HKEY_CLASSES_ROOT, std::string(kClassKey) + "\\InprocServer32", "ThreadingModel"));
    EXPECT_EQ("{009983A9-C478-4394-9118-67B812781FE5}",
              RegString(HKEY_CLASSES_ROOT, std::string(kClassKey) + "\\TypeLib", nullptr));
    EXPECT_EQ("IEHandler Class", RegString(HKEY_CLASSES_ROOT, "Pandrel.IEHandler.1", nullptr));
    EXPECT_EQ("{F4A27D22-E603-4B1B-B8D0-1CF7D57E56F2}",
              RegString(HKEY_CLASSES_ROOT, "Pandrel.IEHandler.1\\CLSID", nullptr));
    EXPECT_EQ("Pandrel.IEHandler.1", RegString(HKEY_CLASSES_ROOT, "Pandrel.IEHandler\\CurVer", nullptr));
    EXPECT_EQ("{F4A27D22-E603-4B1B-B8D0-1CF7D57E56F2}",
              RegString(HKEY_CLASSES_ROOT, "Pandrel.IEHandler\\CLSID", nullptr));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kHelperKey));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, std::string(kTypeLibKey) + "\\1.0"));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "Interface\\{48A502AA-3AFA-4FE4-848F-335BB7C1EEAE}"));

    // The browser's way in: CoCreateInstance by class and by ProgID, then a site.
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        CLSID clsid = {};
        EXPECT_EQ(S_OK, ::CLSIDFromProgID(L"Pandrel.IEHandler", &clsid));
        EXPECT_TRUE(IsEqualCLSID(CLSID_IEHandler, clsid));
        IObjectWithSite* pSite = nullptr;
        ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_IEHandler, nullptr, CLSCTX_INPROC_SERVER, IID_IObjectWithSite,
                                           reinterpret_cast<void**>(&pSite)));
        FakeBrowser browser;
        EXPECT_EQ(S_OK, pSite->SetSite(static_cast<IWebBrowser2*>(&browser)));
        EXPECT_EQ(1, browser.SinkCount());
        EXPECT_EQ(S_OK, pSite->SetSite(nullptr));
        EXPECT_EQ(0u, pSite->Release());
        EXPECT_EQ(1, browser.RefCount());
    }
    ::CoUninitialize();

    ASSERT_EQ(0, RunRegsvr32("/u /s \"" + dll + "\""));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClassKey));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "CLSID"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "Pandrel.IEHandler.1"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "Pandrel.IEHandler"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kHelperKey));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::string(kTypeLibKey) + "\\1.0"));
}
