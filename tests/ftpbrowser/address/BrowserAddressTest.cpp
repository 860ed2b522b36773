// What the FTP browser makes of a typed address: a site, a disk, or nothing it can browse.
#include <windows.h>

#include <gtest/gtest.h>

#include "ftpbrowser/FTPBrowserAddress.h"

namespace {

TEST(BrowserAddress, NormalisesAndClassifiesTypedAddresses)
{
    struct
    {
        const char* typed;
        const char* normalised;
        EBrowserAddressKind kind;
    } cases[] = {
        {"ftp://127.0.0.1:2121/pub/", "ftp://127.0.0.1:2121/pub/", BrowserAddressFTP},
        {"FTP://Example.org", "FTP://Example.org", BrowserAddressFTP},
        // A drive alone gets its backslash and browses the disk.
        {"C:", "C:\\", BrowserAddressLocal},
        {"d:", "d:\\", BrowserAddressLocal},
        {"C:\\windows", "C:\\windows", BrowserAddressLocal},
        {"\\\\server\\share", "\\\\server\\share", BrowserAddressLocal},
        {"file:///C:/windows", "file:///C:/windows", BrowserAddressLocal},
        // Without a scheme the address is tried as an FTP site.
        {"ftp.example.org/pub", "ftp://ftp.example.org/pub", BrowserAddressFTP},
        {"127.0.0.1", "ftp://127.0.0.1", BrowserAddressFTP},
        // Other schemes are not browsed.
        {"http://example.org/", "http://example.org/", BrowserAddressUnsupported},
        {"mailto:someone@example.org", "mailto:someone@example.org", BrowserAddressUnsupported},
    };
    for (const auto& c : cases) {
        CString address = c.typed;
        EXPECT_EQ(c.kind, NormalizeBrowserAddress(address)) << c.typed;
        EXPECT_STREQ(c.normalised, address) << c.typed;
    }
}

TEST(BrowserAddress, FileUrlsBecomePaths)
{
    EXPECT_STREQ("C:\\windows", BrowserAddressToPath("file:///C:/windows"));
    EXPECT_STREQ("C:\\", BrowserAddressToPath("C:\\"));
}

}  // namespace
