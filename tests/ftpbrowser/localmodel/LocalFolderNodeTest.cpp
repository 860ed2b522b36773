// Local folders of the browser's item model on their real enumeration threads: what a folder delivers to
// the window, and a folder destroyed while its thread still enumerates.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "ftpbrowser/LocalFolderNode.h"
#include "ftpbrowser/support/NodeWindow.h"

namespace {

std::string MakeFolder(const std::string& name)
{
    std::string path = EnvOr("TW_TEST_WORK_WIN", "C:\\windows\\temp") + "\\" + name;
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

void FillFolder(const std::string& folder, int nFiles)
{
    for (int i = 0; i < nFiles; ++i)
    {
        char name[32];
        snprintf(name, sizeof(name), "\\file%04d.dat", i);
        ASSERT_TRUE(WriteWholeFile(folder + name, std::string(i % 7, 'x')));
    }
}

TEST(LocalFolderNode, DeliversEveryFileAndSubfolderWithItsOwnReference)
{
    std::string folder = MakeFolder("thousand");
    FillFolder(folder, 1000);
    CreateDirectoryA((folder + "\\sub one").c_str(), nullptr);
    CreateDirectoryA((folder + "\\sub two").c_str(), nullptr);
    CreateDirectoryA((folder + "\\sub two\\inner").c_str(), nullptr);

    CNodeWindow window;
    CLocalFolderNode* root = new CLocalFolderNode(window.GetHwnd());
    root->SetURL((folder + "\\").c_str());
    EXPECT_EQ(folder, (const char*)root->GetURL());
    EXPECT_STREQ("thousand", root->GetName());
    EXPECT_TRUE(root->MayHaveSubfolders());
    root->SetTreeItem((HTREEITEM)0x1234);

    root->ShowFiles();
    root->ListSubfolders();
    ASSERT_TRUE(window.PumpUntil([&] { return root->GetState() == FolderListed; }, 20000));
    window.Drain();

    ASSERT_EQ(1000u, window.m_files.size());
    std::vector<std::string> files = window.FileNames();
    std::sort(files.begin(), files.end());
    EXPECT_EQ("file0000.dat", files.front());
    EXPECT_EQ("file0999.dat", files.back());
    for (IBrowserFile* file : window.m_files)
    {
        std::string name = (const char*)file->GetName();
        int index = atoi(name.c_str() + 4);
        EXPECT_EQ((ULONGLONG)(index % 7), file->GetSize()) << name;
        EXPECT_EQ(folder + "\\" + name, (const char*)file->GetURL());
        EXPECT_GT(file->GetDate(), (time_t)0);
        EXPECT_FALSE(file->Allows(BrowserAllowsDelete) || file->Allows(BrowserAllowsRename) ||
                     file->Allows(BrowserAllowsDownload));
        IBrowserFolder* parent = nullptr;
        ASSERT_TRUE(file->GetParentFolder(&parent));
        EXPECT_EQ(static_cast<IBrowserFolder*>(root), parent);
        parent->Release();
    }

    // "." and ".." are no subfolders; each subfolder names the tree item of the folder that found it.
    std::vector<std::string> folders = window.FolderNames();
    std::sort(folders.begin(), folders.end());
    ASSERT_EQ((std::vector<std::string>{"sub one", "sub two"}), folders);
    for (auto& entry : window.m_folders)
    {
        EXPECT_EQ((HTREEITEM)0x1234, entry.hParentItem);
        std::string name = (const char*)entry.pNode->GetName();
        EXPECT_EQ(folder + "\\" + name, (const char*)entry.pNode->GetURL());
        EXPECT_EQ(name == "sub two", entry.pNode->MayHaveSubfolders() != FALSE) << name;
        EXPECT_EQ(FolderNotListed, entry.pNode->GetState());
    }

    // Showing the files of a listed folder again delivers the known files as new nodes, without a new
    // enumeration.
    window.ReleaseAll();
    root->ShowFiles();
    EXPECT_EQ(0, CLocalFolderNode::GetRunningEnumerations());
    window.Drain();
    EXPECT_EQ(1000u, window.m_files.size());
    EXPECT_EQ(0u, window.m_folders.size());   // subfolders are delivered only when asked for

    // Forget drops what was listed: the next request enumerates again.
    window.ReleaseAll();
    root->Forget();
    EXPECT_EQ(FolderNotListed, root->GetState());
    root->ListSubfolders();
    ASSERT_TRUE(window.PumpUntil([&] { return root->GetState() == FolderListed; }, 20000));
    window.Drain();
    EXPECT_EQ(2u, window.m_folders.size());
    EXPECT_EQ(0u, window.m_files.size());

    window.ReleaseAll();
    EXPECT_EQ(0u, root->Release());
}

TEST(LocalFolderNode, DestroyedWhileEnumeratingReturnsOnlyAfterTheThreadStopped)
{
    std::string folder = MakeFolder("large");
    FillFolder(folder, 3000);
    CNodeWindow window;
    int nStoppedWhileRunning = 0;
    for (int round = 0; round < 5; ++round)
    {
        CLocalFolderNode* node = new CLocalFolderNode(window.GetHwnd());
        node->SetURL(folder.c_str());
        node->ListSubfolders();   // files are collected, not delivered: nothing else holds the node
        if (CLocalFolderNode::GetRunningEnumerations() == 1)
            ++nStoppedWhileRunning;
        node->Release();
        EXPECT_EQ(0, CLocalFolderNode::GetRunningEnumerations());
    }
    EXPECT_GT(nStoppedWhileRunning, 0);
    window.Drain();
    EXPECT_TRUE(window.m_files.empty());
}

TEST(LocalFolderNode, NodesOnTheirWayKeepTheFolderAlive)
{
    std::string folder = MakeFolder("onitsway");
    FillFolder(folder, 2000);
    CNodeWindow window;
    CLocalFolderNode* node = new CLocalFolderNode(window.GetHwnd());
    node->SetURL(folder.c_str());
    node->ShowFiles();
    ASSERT_TRUE(window.PumpUntil([&] { return !window.m_files.empty(); }, 20000));
    // The window lets go of the folder while it still lists; the file nodes it holds keep it alive, so the
    // listing runs to its end and the last file node to go destroys the folder.
    node->Release();
    ASSERT_TRUE(window.PumpUntil([&] { return CLocalFolderNode::GetRunningEnumerations() == 0; }, 20000));
    window.Drain();
    EXPECT_EQ(2000u, window.m_files.size());
    IBrowserFolder* parent = nullptr;
    ASSERT_TRUE(window.m_files.back()->GetParentFolder(&parent));
    EXPECT_STREQ("onitsway", parent->GetName());
    EXPECT_EQ(FolderListed, parent->GetState());
    parent->Release();
    window.ReleaseAll();
}

// A folder whose first file delivery waits until the test lets it go on, so that the test can drop its own
// reference while the enumeration thread holds the folder for that delivery.
class CGatedFolder : public CLocalFolderNode
{
public:
    CGatedFolder(HANDLE hEntered, HANDLE hGo, volatile LONG* pDestroyed)
        : CLocalFolderNode((HWND)nullptr), m_hEntered(hEntered), m_hGo(hGo), m_pDestroyed(pDestroyed)
    {
    }

protected:
    ~CGatedFolder() override { InterlockedExchange(m_pDestroyed, 1); }
    IBrowserFile* NewFileNode(const CFileRecord& record) override
    {
        if (!m_bGated)
        {
            m_bGated = true;
            SetEvent(m_hEntered);
            WaitForSingleObject(m_hGo, 20000);
        }
        return CLocalFolderNode::NewFileNode(record);
    }

private:
    HANDLE m_hEntered;
    HANDLE m_hGo;
    volatile LONG* m_pDestroyed;
    bool m_bGated = false;
};

TEST(LocalFolderNode, TheLastReleaseOnItsOwnEnumerationThreadEndsTheThread)
{
    std::string folder = MakeFolder("self release");
    FillFolder(folder, 3);
    HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    volatile LONG destroyed = 0;
    // Without a window every new file node is released again at once, on the enumeration thread; the
    // folder's last reference then goes with it.
    CGatedFolder* node = new CGatedFolder(entered, go, &destroyed);
    node->SetURL(folder.c_str());
    node->ShowFiles();
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(entered, 20000));
    node->Release();
    SetEvent(go);
    EXPECT_TRUE(WaitUntil([&] { return destroyed != 0 && CLocalFolderNode::GetRunningEnumerations() == 0; }, 20000))
        << "destroyed " << destroyed << ", enumerations running " << CLocalFolderNode::GetRunningEnumerations();
    CloseHandle(entered);
    CloseHandle(go);
}

TEST(LocalFolderNode, PathsAndDisplayNames)
{
    struct Case
    {
        const char* path;
        const char* url;
        const char* name;
    } cases[] = {
        {"C:\\", "C:\\", "C:\\"},
        {"C:", "C:", "C:"},
        {"C:\\Windows\\", "C:\\Windows", "Windows"},
        {"C:\\a\\b c", "C:\\a\\b c", "b c"},
        {"D:\\x", "D:\\x", "x"},
    };
    for (const Case& c : cases)
    {
        CLocalFolderNode* node = new CLocalFolderNode((HWND)nullptr);
        node->SetURL(c.path);
        EXPECT_STREQ(c.url, node->GetURL()) << c.path;
        EXPECT_STREQ(c.name, node->GetName()) << c.path;
        EXPECT_FALSE(node->Allows(BrowserAllowsDelete) || node->Allows(BrowserAllowsRename));
        IBrowserFolder* parent = nullptr;
        EXPECT_FALSE(node->GetParent(&parent));
        node->Release();
    }
}

TEST(LocalFolderNode, AFolderThatCannotBeReadEndsListedAndEmpty)
{
    CNodeWindow window;
    CLocalFolderNode* node = new CLocalFolderNode(window.GetHwnd());
    node->SetURL((EnvOr("TW_TEST_WORK_WIN", "C:\\windows\\temp") + "\\no such folder").c_str());
    EXPECT_FALSE(node->MayHaveSubfolders());
    node->ShowFiles();
    node->ListSubfolders();
    ASSERT_TRUE(window.PumpUntil([&] { return node->GetState() == FolderListed; }, 10000));
    window.Drain();
    EXPECT_TRUE(window.m_files.empty());
    EXPECT_TRUE(window.m_folders.empty());
    node->Release();
}

}  // namespace
