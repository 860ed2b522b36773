// The category of a download: a whole word of a category's extension list, else the category whose folder
// the download goes to.
#include <gtest/gtest.h>

#include <vector>

#include "core/DownloadCategory.h"
#include "engine/DownloadItem.h"

namespace {

class DownloadCategoryDetection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CopyCategories(m_saved);
        SetCategories({CDownloadCategory("Music", "C:\\dl\\Music", "mp3, wav ogg"),
                       CDownloadCategory("Video", "C:\\dl\\Video", "avi,mpg mp4"),
                       CDownloadCategory("Programs", "C:\\dl\\Programs", "exe")});
    }
    void TearDown() override { SetCategories(m_saved); }

    std::vector<CDownloadCategory> m_saved;
};

}  // namespace

TEST_F(DownloadCategoryDetection, WholeExtensionWordsOrTheFolder)
{
    struct Case { const char* name; const char* folder; int category; } cases[] = {
        {"a.mp3", "C:\\dl", 0},
        {"A.MP3", "C:\\dl", 0},
        {"a.mp", "C:\\dl", -1},          // a part of "mp3" and of "mp4" is no extension of either
        {"a.p3", "C:\\dl", -1},
        {"a.av", "C:\\dl", -1},
        {"a.g", "C:\\dl", -1},
        {"clip.mp4", "C:\\dl", 1},
        {"song.ogg", "C:\\dl", 0},
        {"setup.exe", "C:\\dl\\Video", 2},  // the extension decides before the folder
        {"a.mp", "C:\\dl\\Video", 1},       // no extension match: the folder's category
        {"noextension", "c:\\DL\\music", 0},
        {"a.bin", "C:\\elsewhere", -1},
    };
    for (const Case& c : cases) {
        CDownloadParams params;
        params.m_csOriginalURL = "http://127.0.0.1:9/x";
        ASSERT_TRUE(params.SetURL(params.m_csOriginalURL));
        params.m_csLocalFolder = c.folder;
        params.SetFileName(c.name);
        params.m_iClientID = ClientUser;
        CDownloadItem* item = new CDownloadItem(nullptr, &params);
        EXPECT_EQ(c.category, item->GetCategory()) << c.name << " in " << c.folder;
        item->Release();
    }
}
