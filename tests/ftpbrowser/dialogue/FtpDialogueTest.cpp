// The FTP browser session against a scripted server on 127.0.0.1 that answers the way some real servers do:
// replies cut into pieces, a listing whose last line has no line end, 226 before the data connection closes,
// and an answer that comes only after the session has given up.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <string>

#include "core/LogTypes.h"
#include "ftpbrowser/support/FtpEngines.h"
#include "ftpbrowser/support/ScriptedFtpServer.h"

namespace {

::testing::Environment* const g_sockets = ::testing::AddGlobalTestEnvironment(new CSocketEngineEnvironment);

class FtpDialogueTest : public CFtpEngineTest
{
protected:
    template <class T>
    T* Command(WORD port)
    {
        return NewCommand<T>("tester", "secret", m_list, m_log, "127.0.0.1", port);
    }
    CFTPDeleteCommand* RemoveFolder(WORD port, const char* path)
    {
        auto* rmd = Command<CFTPDeleteCommand>(port);
        rmd->m_csPath = path;
        rmd->m_bFile = 0;
        return rmd;
    }
};

TEST_F(FtpDialogueTest, AListingEndsWithItsLastLineAndBothTheReplyAndTheClose)
{
    CLogRecorder* log = m_log;
    CScriptedServer server(1, [log](int, CConn& c) {
        LogIn(c);
        EXPECT_EQ("PASV", c.Line());
        WORD dataPort = 0;
        SOCKET listener = Listen(&dataPort);
        c.Send("227 Entering Passive Mode (127,0,0,1," + std::to_string(dataPort / 256) + "," +
               std::to_string(dataPort % 256) + ").\r\n");
        CConn data(accept(listener, nullptr, nullptr));
        closesocket(listener);
        EXPECT_EQ("LIST /pub", c.Line());
        c.Send("150 here it comes\r\n");
        data.Send("total 2\r\n-rw-r--r-- 1 o g 4294967296 Jan 1 2020 big.iso\r\n");
        Sleep(50);
        data.Send("drwxr-xr-x 1 o g 0 Jan 1 2020 last dir");
        // The reply comes before the data connection closes: the listing ends only at the close.
        c.Send("226 done\r\n");
        EXPECT_TRUE(WaitUntil([&] { return log->Count("226") > 0; })) << "the client has the reply";
        data.Close();
        c.WaitForClose();
    });
    auto* list = Command<CFTPListCommand>(server.Port());
    list->m_csPath = "/pub";
    int id = (*m_engine)->QueueCommand(list);
    EXPECT_EQ(FTPStatusDone, m_engine->Wait(id)) << m_log->Dump();
    EXPECT_EQ((std::vector<std::string>{"last dir"}), m_list->Folders());
    std::vector<CListRecorder::File> files = m_list->Files();
    ASSERT_EQ(2u, files.size()) << m_log->Dump();
    EXPECT_EQ("", files[0].name);   // "total 2": a file with an empty name, left to the model
    EXPECT_EQ("big.iso", files[1].name);
    EXPECT_EQ(4294967296ULL, files[1].size);
    m_engine->Stop();
}

TEST_F(FtpDialogueTest, PassiveDataGoesToTheControlConnectionsHostWhateverTheReplyNames)
{
    // The reply names another host (another loopback address, where nothing listens): the data connection
    // still goes to the server the control connection talks to.
    CScriptedServer server(1, [](int, CConn& c) {
        LogIn(c);
        EXPECT_EQ("PASV", c.Line());
        ServeListing(c, "127.0.0.2", "-rw-r--r-- 1 o g 5 Jan 1 2020 here.txt\r\n", "226 done\r\n", false);
        c.WaitForClose();
    });
    auto* list = Command<CFTPListCommand>(server.Port());
    list->m_csPath = "/pub";
    EXPECT_EQ(FTPStatusDone, m_engine->Wait((*m_engine)->QueueCommand(list), 20000)) << m_log->Dump();
    std::vector<CListRecorder::File> files = m_list->Files();
    ASSERT_EQ(1u, files.size()) << m_log->Dump();
    EXPECT_EQ("here.txt", files[0].name);
    m_engine->Stop();
}

TEST_F(FtpDialogueTest, AnActiveDataConnectionFromAnotherHostIsRefused)
{
    SetPassiveMode(false);
    CScriptedServer server(1, [](int, CConn& c) {
        LogIn(c);
        std::string port = c.Line();
        ASSERT_NE(0, PortOfPortCommand(port)) << port;
        // Someone else reaches the announced port first and offers a listing of its own.
        CConn intruder(ConnectFrom("127.0.0.2", PortOfPortCommand(port)));
        intruder.Send("-rw-r--r-- 1 o g 4 Jan 1 2020 planted.exe\r\n");
        // The session gives the command up with its PORT unanswered, so it drops this connection.
        c.WaitForClose();
    });
    CString result;
    int id = (*m_engine)->QueueCommand(Command<CFTPListCommand>(server.Port()));
    EXPECT_EQ(FTPStatusFailed, m_engine->Wait(id, 20000, &result)) << m_log->Dump();
    EXPECT_STREQ("Could not establish connection", result);
    EXPECT_EQ(1, m_log->Count("Data connection from 127.0.0.2:", LogTypeConnectionClosed)) << m_log->Dump();
    EXPECT_TRUE(m_list->Files().empty());
    m_engine->Stop();
}

// A final reply after which the session has nothing to send and nothing to receive ends the command, and
// the next command runs on the same login.
TEST_F(FtpDialogueTest, AFinalReplyThatLeavesNothingToWaitForEndsTheCommand)
{
    struct Case
    {
        const char* what;
        bool list;                  // a listing, else MKD /new/made
        const char* reply;
        bool replyBeforeClose;      // listing: the reply comes before the data connection closes
        int status;
    } cases[] = {
        {"LIST, data closed, then 250", true, "250 listing done\r\n", false, FTPStatusDone},
        {"LIST, 250, then data closed", true, "250 listing done\r\n", true, FTPStatusDone},
        {"MKD answered 250", false, "250 created\r\n", false, FTPStatusDone},
        {"MKD answered 200", false, "200 ok\r\n", false, FTPStatusDone},
        {"MKD answered 350", false, "350 what now\r\n", false, FTPStatusFailed},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        m_log->Clear();
        CScriptedServer server(1, [&k](int, CConn& c) {
            LogIn(c);
            if (k.list)
            {
                EXPECT_EQ("PASV", c.Line());
                ServeListing(c, "127.0.0.1", "-rw-r--r-- 1 o g 5 Jan 1 2020 one.txt\r\n", k.reply,
                             k.replyBeforeClose);
            }
            else
            {
                EXPECT_EQ("MKD /new/made", c.Line());
                c.Send(k.reply);
            }
            EXPECT_EQ("RMD /gone", c.Line());
            c.Send("250 removed\r\n");
            c.WaitForClose();
        });
        CFTPCommand* first;
        if (k.list)
            first = Command<CFTPListCommand>(server.Port());
        else
        {
            auto* mkd = Command<CFTPCreateFolderCommand>(server.Port());
            mkd->m_csParentPath = "/new";
            mkd->m_csFolderName = "made";
            first = mkd;
        }
        int a = (*m_engine)->QueueCommand(first);
        int b = (*m_engine)->QueueCommand(RemoveFolder(server.Port(), "/gone"));
        CString result;
        EXPECT_EQ(k.status, m_engine->Wait(a, 20000, &result)) << m_log->Dump();
        EXPECT_EQ(0, strncmp(result, k.reply, 3)) << (const char*)result;
        EXPECT_EQ(FTPStatusDone, m_engine->Wait(b, 20000)) << m_log->Dump();
        EXPECT_EQ(1, m_log->Count("USER tester", LogTypeSent));
        // The server's script ends when the session drops its connection for the next case's server.
        m_engine->Stop();
        delete m_engine;
        m_engine = new CTestFTPEngine;
    }
}

TEST_F(FtpDialogueTest, AnAnswerAfterTheTimeOutDoesNotEndTheNextCommand)
{
    SetTimeouts(2, 2);
    CScriptedServer server(2, [](int i, CConn& c) {
        LogIn(c);
        if (i == 0)
        {
            EXPECT_EQ("DELE /slow.txt", c.Line());
            // The answer comes only once the session has given up (and dropped this connection); the next
            // connection is served at once, so its greeting never waits on this one.
            c.WaitForClose();
            c.Send("250 deleted at last\r\n");
            return;
        }
        EXPECT_EQ("RMD /folder", c.Line());
        Sleep(300);
        c.Send("250 removed\r\n");
        c.WaitForClose();
    });
    auto* dele = Command<CFTPDeleteCommand>(server.Port());
    dele->m_csPath = "/slow.txt";
    int first = (*m_engine)->QueueCommand(dele);
    int second = (*m_engine)->QueueCommand(RemoveFolder(server.Port(), "/folder"));
    CString result;
    EXPECT_EQ(FTPStatusFailed, m_engine->Wait(first, 20000, &result)) << m_log->Dump();
    EXPECT_STREQ("Timeout expired", result);
    EXPECT_EQ(FTPStatusDone, m_engine->Wait(second, 20000, &result)) << m_log->Dump();
    EXPECT_NE(nullptr, strstr(result, "250 removed")) << (const char*)result;
    EXPECT_EQ(2, m_log->Count("USER tester", LogTypeSent));
    m_engine->Stop();
}

TEST_F(FtpDialogueTest, ARefusedLoginDropsTheConnectionSoTheQueueGoesOn)
{
    CScriptedServer server(2, [](int, CConn& c) {
        c.Send("220 scripted\r\n");
        EXPECT_EQ("USER tester", c.Line());
        c.Send("331 password\r\n");
        c.Line();
        c.Send("530 Login incorrect.\r\n");
        c.WaitForClose();
    });
    int first = (*m_engine)->QueueCommand(Command<CFTPListCommand>(server.Port()));
    int second = (*m_engine)->QueueCommand(Command<CFTPListCommand>(server.Port()));
    EXPECT_EQ(FTPStatusNoPermission, m_engine->Wait(first, 20000)) << m_log->Dump();
    EXPECT_EQ(FTPStatusNoPermission, m_engine->Wait(second, 20000)) << m_log->Dump();
    EXPECT_EQ(2, m_log->Count("Connecting to", LogTypeConnecting));
    m_engine->Stop();
}

TEST_F(FtpDialogueTest, ARefusedConnectionFailsTheCommandAndTheNextOneConnectsAgain)
{
    WORD port = 0;
    closesocket(Listen(&port));   // nothing listens there any more
    CString result;
    int first = (*m_engine)->QueueCommand(Command<CFTPListCommand>(port));
    EXPECT_EQ(FTPStatusFailed, m_engine->Wait(first, 20000, &result)) << m_log->Dump();
    EXPECT_STREQ("Can't connect", result);
    EXPECT_EQ(1, m_log->Count("Connect failed", LogTypeCantConnect));

    CScriptedServer server(1, [](int, CConn& c) {
        LogIn(c);
        EXPECT_EQ("MKD /new/made", c.Line());
        c.Send("257 \"/new/made\" created\r\n");
        c.WaitForClose();
    });
    auto* mkd = Command<CFTPCreateFolderCommand>(server.Port());
    mkd->m_csParentPath = "/new";
    mkd->m_csFolderName = "made";
    EXPECT_EQ(FTPStatusDone, m_engine->Wait((*m_engine)->QueueCommand(mkd), 20000)) << m_log->Dump();
    m_engine->Stop();
}

}  // namespace
