// Every status of the engine's status table has its text and its image in the program's resources, and the
// priority, size and filter texts are there too; the texts agree with the engine's built-in ones.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/DownloadParams.h"
#include "resources/resource.h"
#include "ui/ProgramProcess.h"

namespace {

const COLORREF kMaskColour = RGB(0xC0, 0xC0, 0xC0);
const int kImageSize = 16;

// The tests read strings and bitmaps straight from the built program file through one module
// handle, which is loaded once for the suite. No program window or process is involved.
class StatusResourcesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Loading as a data file maps the program for resource access without running its entry
        // point or resolving its imports.
        s_hProgram = ::LoadLibraryExA(tw_test::WinPath(TW_PROGRAM_EXE).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    static void TearDownTestSuite()
    {
        if (s_hProgram)
            ::FreeLibrary(s_hProgram);
        s_hProgram = nullptr;
    }
    // A fatal failure here keeps the test body from running, so the helpers below can count on a
    // loaded module.
    void SetUp() override { ASSERT_NE(nullptr, s_hProgram) << TW_PROGRAM_EXE; }

    static std::string ProgramString(UINT id)
    {
        // LoadString returns the length without the terminating zero, and 0 when the id is absent.
        // An empty string resource is therefore reported as missing too, and a text over 511
        // characters would be cut.
        char buf[512] = "";
        int n = ::LoadStringA(s_hProgram, id, buf, sizeof buf);
        return n > 0 ? std::string(buf, n) : std::string("<missing>");
    }

    // The image's pixels, row by row from the top, as COLORREFs read back from a memory DC; empty when the
    // bitmap is missing or not 16 x 16.
    static std::vector<COLORREF> ProgramImage(int id)
    {
        std::vector<COLORREF> pixels;
        HBITMAP hBitmap = ::LoadBitmapA(s_hProgram, MAKEINTRESOURCEA(id));
        if (!hBitmap)
            return pixels;
        BITMAP bm = {};
        ::GetObjectA(hBitmap, sizeof bm, &bm);
        if (bm.bmWidth == kImageSize && bm.bmHeight == kImageSize) {
            HDC hdc = ::CreateCompatibleDC(nullptr);
            // The bitmap must be selected out again before it is deleted, so the DC's former
            // bitmap is kept and restored first.
            HGDIOBJ old = ::SelectObject(hdc, hBitmap);
            for (int y = 0; y < kImageSize; ++y)
                for (int x = 0; x < kImageSize; ++x)
                    pixels.push_back(::GetPixel(hdc, x, y));
            ::SelectObject(hdc, old);
            ::DeleteDC(hdc);
        }
        ::DeleteObject(hBitmap);
        return pixels;
    }

    static HMODULE s_hProgram;
};

HMODULE StatusResourcesTest::s_hProgram = nullptr;

// All the images side by side, four times enlarged, as a 24-bit BMP file for looking at.
void SaveImageSheet(const std::vector<std::vector<COLORREF>>& images, const std::string& unixFile)
{
    // Each cell is (16 + 2) * 4 = 72 pixels wide and high: a 64-pixel picture with a 4-pixel
    // margin on every side.
    const int scale = 4, cell = (kImageSize + 2) * scale;
    const int w = cell * static_cast<int>(images.size()), h = cell;
    // BMP rows are padded to a multiple of four bytes. The 21 images used below give a width of
    // 1512 pixels and rows of 4536 bytes.
    const int row = (w * 3 + 3) & ~3;
    // Filling with 0xFF makes the margins white, as the loop writes only the pictures.
    std::vector<BYTE> data(static_cast<size_t>(row) * h, 0xFF);
    for (size_t i = 0; i < images.size(); ++i)
        for (int y = 0; y < kImageSize * scale; ++y)
            for (int x = 0; x < kImageSize * scale; ++x) {
                // Integer division repeats each source pixel in a 4 by 4 block: y = 5, x = 9 reads
                // row 1, column 2, which is index 18. Every image must hold all 256 pixels, as
                // there is no check here.
                COLORREF c = images[i][(y / scale) * kImageSize + x / scale];
                // Rows are stored bottom up, so with a height of 72 the picture's top line, y = 0,
                // goes to row 67. For the second image x = 0 falls in column 72 + 4 = 76, at byte
                // 228 of the row.
                BYTE* p = &data[static_cast<size_t>(h - 1 - (y + scale)) * row + (i * cell + x + scale) * 3];
                // A 24-bit BMP stores blue first, the reverse of the byte order in a COLORREF.
                p[0] = GetBValue(c);
                p[1] = GetGValue(c);
                p[2] = GetRValue(c);
            }
    BITMAPINFOHEADER bih = {sizeof bih, w, h, 1, 24, BI_RGB, static_cast<DWORD>(data.size()), 0, 0, 0, 0};
    BITMAPFILEHEADER bfh = {0x4D42, static_cast<DWORD>(sizeof bfh + sizeof bih + data.size()), 0, 0,
                            sizeof bfh + sizeof bih};
    ::CreateDirectoryA(tw_test::WinPath(unixFile.substr(0, unixFile.find_last_of('/'))).c_str(), nullptr);
    HANDLE hFile = ::CreateFileA(tw_test::WinPath(unixFile).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                                 nullptr);
    // The sheet is only for looking at, so failing to create it does not fail the test.
    if (hFile == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    ::WriteFile(hFile, &bfh, sizeof bfh, &written, nullptr);
    ::WriteFile(hFile, &bih, sizeof bih, &written, nullptr);
    ::WriteFile(hFile, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    ::CloseHandle(hFile);
}

}  // namespace

TEST_F(StatusResourcesTest, EveryStatusHasItsTextAndImage)
{
    std::set<int> bitmapIds;
    for (int row = 0; row < StatusRowCount; ++row) {
        DWORD code = GetStatusCode(row);
        UINT id = GetStatusStringIdAt(row);
        SCOPED_TRACE("row " + std::to_string(row) + ", string " + std::to_string(id));
        EXPECT_EQ(std::string(GetDownloadText(id)), ProgramString(id));
        int bitmap = GetStatusBitmap(code);
        EXPECT_EQ(static_cast<size_t>(kImageSize * kImageSize), ProgramImage(bitmap).size())
            << "bitmap " << bitmap << " is missing or not 16 x 16";
        bitmapIds.insert(bitmap);
    }
    // The set must match exactly: these 7 ids and the 14 from 201 to 214 make 21. An image that no
    // status uses any more fails the test just as an unexpected one does, and rows may share an
    // image because the set drops repeats.
    std::set<int> expected = {141, 224, 225, 226, 227, 228, 240};
    for (int id = 201; id <= 214; ++id)
        expected.insert(id);
    EXPECT_EQ(expected, bitmapIds);
}

TEST_F(StatusResourcesTest, PriorityStatusSizeAndFilterTexts)
{
    for (UINT id : {IDS_ATTEMPT_FORMAT, IDS_SECTIONS_FORMAT, IDS_BYTES_FORMAT, IDS_PRIORITY_LOWEST, IDS_PRIORITY_NORMAL,
                    IDS_PRIORITY_HIGHEST})
        EXPECT_EQ(std::string(GetDownloadText(id)), ProgramString(id)) << id;
    // From here on the wording itself is pinned, so a changed resource text needs a change here as
    // well.
    EXPECT_EQ("Attempt %d", ProgramString(IDS_STATUS_ATTEMPT));
    EXPECT_EQ("Lowest", ProgramString(IDS_PRIORITY_LOWEST_NAME));
    EXPECT_EQ("All", ProgramString(IDS_FILTER_ALL));
    EXPECT_EQ("Active", ProgramString(IDS_FILTER_ACTIVE));
    EXPECT_EQ("Finished", ProgramString(IDS_STATUS_FINISHED));
    EXPECT_EQ("Paused", ProgramString(IDS_STATUS_PAUSED));
    EXPECT_EQ("Failed", ProgramString(IDS_STATUS_FAILED));
}

// Images are drawn on the transparent colour (their corners show it), the empty status's image is nothing
// but that colour, and no two statuses share a picture by mistake.
TEST_F(StatusResourcesTest, ImagesAreTransparentAroundAndDistinct)
{
    const int ids[] = {IDB_STATUS_FINISHED, IDB_STATUS_ERROR, IDB_STATUS_PAUSED, IDB_STATUS_WAITING,
                       IDB_STATUS_LOOKING_FOR_SITE, IDB_STATUS_REDIRECTING, IDB_STATUS_NONE, IDB_STATUS_UNAUTHORIZED,
                       IDB_STATUS_WAIT_FOR_USER, IDB_STATUS_DOWNLOADING, IDB_STATUS_CONNECTING,
                       IDB_STATUS_CANT_CONNECT, IDB_STATUS_ABORTED, IDB_STATUS_NOT_AVAILABLE,
                       IDB_STATUS_FILE_TOO_BIG, IDB_STATUS_DELETED, IDB_STATUS_MOVING, IDB_STATUS_TARGET_EXISTS,
                       IDB_STATUS_RELOCATION_FAILED, IDB_STATUS_TEMPORARILY_UNAVAILABLE, IDB_STATUS_DUPLICATE};
    std::vector<std::vector<COLORREF>> images;
    std::set<std::vector<COLORREF>> distinct;
    for (int id : ids) {
        SCOPED_TRACE("bitmap " + std::to_string(id));
        std::vector<COLORREF> image = ProgramImage(id);
        // Fatal on purpose: the corner checks and the image sheet index into the pixels without
        // checking the size.
        ASSERT_EQ(static_cast<size_t>(kImageSize * kImageSize), image.size());
        int drawn = 0;
        // The comparison counts as 0 or 1, so the sum is the number of pixels that differ from the
        // mask colour, out of 256.
        for (COLORREF c : image)
            drawn += c != kMaskColour;
        if (id == IDB_STATUS_NONE)
            EXPECT_EQ(0, drawn);
        else
            EXPECT_GT(drawn, 20);
        // The first pixel and the one at index 15 are the two ends of the top row; the bottom
        // corners are not looked at.
        EXPECT_EQ(kMaskColour, image.front());
        EXPECT_EQ(kMaskColour, image[kImageSize - 1]);
        images.push_back(image);
        distinct.insert(image);
    }
    // The set compares whole pixel lists, so two identical pictures collapse into one entry and
    // make it smaller than the vector.
    EXPECT_EQ(images.size(), distinct.size());
    SaveImageSheet(images, std::string(TW_UI_SHOT_DIR) + "/status-images.bmp");
}
