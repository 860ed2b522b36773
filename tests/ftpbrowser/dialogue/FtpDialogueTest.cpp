// The FTP browser session against a scripted server on 127.0.0.1 that answers the way some real servers do:
// replies cut into pieces, a listing whose last line has no line end, 226 before the data connection closes,
// and an answer that comes only after the session has given up.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "core/LogTypes.h"
#include "ftpbrowser/support/FtpEngines.h"

namespace {

::testing::Environment* const g_sockets = ::testing::AddGlobalTestEnvironment(new CSocketEngineEnvironment);

// One blocking TCP connection of the scripted server.
class CConn
{
public:
    explicit CConn(SOCKET s) : m_s(s)
    {
        DWORD timeout = 10000;
        setsockopt(m_s, SOL_SOCKET, SO_RCVTIMEO, (const char*)&timeout, sizeof(timeout));
    }
    ~CConn() { Close(); }
    void Close()
    {
        if (m_s != INVALID_SOCKET)
            closesocket(m_s);
        m_s = INVALID_SOCKET;
    }
    void Send(const std::string& text) { send(m_s, text.data(), (int)text.size(), 0); }
    // The next command line without its line end; empty when the peer closed or nothing came in time.
    std::string Line()
    {
        std::string line;
        char c;
        while (recv(m_s, &c, 1, 0) == 1)
        {
            if (c == '\n')
                break;
            if (c != '\r')
                line += c;
        }
        return line;
    }
    // Waits until the peer closes the connection (or the receive time-out passes).
    void WaitForClose()
    {
        char c;
        while (recv(m_s, &c, 1, 0) == 1)
        {
        }
    }

private:
    SOCKET m_s;
};

SOCKET Listen(WORD* port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    bind(s, (sockaddr*)&a, sizeof(a));
    listen(s, 4);
    int len = sizeof(a);
    getsockname(s, (sockaddr*)&a, &len);
    *port = ntohs(a.sin_port);
    return s;
}

// Serves the given number of control connections one after another, each with the script.
class CScriptedServer
{
public:
    CScriptedServer(int connections, std::function<void(int, CConn&)> script)
    {
        m_listener = Listen(&m_port);
        m_thread = std::thread([this, connections, script] {
            for (int i = 0; i < connections; ++i)
            {
                SOCKET s = accept(m_listener, nullptr, nullptr);
                if (s == INVALID_SOCKET)
                    return;
                CConn conn(s);
                script(i, conn);
            }
        });
    }
    ~CScriptedServer()
    {
        closesocket(m_listener);
        m_thread.join();
    }
    WORD Port() const { return m_port; }

private:
    SOCKET m_listener;
    WORD m_port = 0;
    std::thread m_thread;
};

// Greeting and login, the greeting and the USER answer cut into pieces.
void LogIn(CConn& c)
{
    c.Send("22");
    Sleep(50);
    c.Send("0 scripted\r\n");
    EXPECT_EQ("USER tester", c.Line());
    c.Send("331-password\r\n331");
    Sleep(50);
    c.Send(" please\r\n");
    EXPECT_EQ(0u, c.Line().find("PASS "));
    c.Send("230 in\r\n");
    EXPECT_EQ("TYPE I", c.Line());
    c.Send("200 binary\r\n");
}

class FtpDialogueTest : public CFtpEngineTest
{
protected:
    template <class T>
    T* Command(WORD port)
    {
        return NewCommand<T>("tester", "secret", m_list, m_log, "127.0.0.1", port);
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

TEST_F(FtpDialogueTest, AnAnswerAfterTheTimeOutDoesNotEndTheNextCommand)
{
    SetTimeouts(2, 2);
    std::atomic<bool> timedOut{false};
    CScriptedServer server(2, [&timedOut](int i, CConn& c) {
        LogIn(c);
        if (i == 0)
        {
            EXPECT_EQ("DELE /slow.txt", c.Line());
            // The answer comes once the command has timed out.
            EXPECT_TRUE(WaitUntil([&] { return timedOut.load(); }, 60000));
            c.Send("250 deleted at last\r\n");
            c.WaitForClose();
            return;
        }
        EXPECT_EQ("RMD /folder", c.Line());
        Sleep(300);
        c.Send("250 removed\r\n");
        c.WaitForClose();
    });
    auto* dele = Command<CFTPDeleteCommand>(server.Port());
    dele->m_csPath = "/slow.txt";
    auto* rmd = Command<CFTPDeleteCommand>(server.Port());
    rmd->m_csPath = "/folder";
    rmd->m_bFile = 0;
    int first = (*m_engine)->QueueCommand(dele);
    int second = (*m_engine)->QueueCommand(rmd);
    CString result;
    EXPECT_EQ(FTPStatusFailed, m_engine->Wait(first, 20000, &result)) << m_log->Dump();
    timedOut = true;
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
