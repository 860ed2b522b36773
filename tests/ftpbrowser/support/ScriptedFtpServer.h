// A scripted FTP server on 127.0.0.1 for the browser's tests: each control connection is served by a
// script of blocking sends and reads, so that a test can answer the way a particular server does.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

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

inline SOCKET Listen(WORD* port)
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
inline void LogIn(CConn& c)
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

// "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)." naming the host (dotted, e.g. "127.0.0.1") and port.
inline std::string PassiveReply(std::string host, WORD port)
{
    for (char& c : host)
        if (c == '.')
            c = ',';
    return "227 Entering Passive Mode (" + host + "," + std::to_string(port / 256) + "," + std::to_string(port % 256) +
           ").\r\n";
}

// The port that a "PORT h1,h2,h3,h4,p1,p2" line names; 0 when the line is no such command.
inline WORD PortOfPortCommand(const std::string& line)
{
    int h[4], p1 = 0, p2 = 0;
    if (sscanf(line.c_str(), "PORT %d,%d,%d,%d,%d,%d", &h[0], &h[1], &h[2], &h[3], &p1, &p2) != 6)
        return 0;
    return (WORD)(p1 * 256 + p2);
}

// A connection to 127.0.0.1:port made from the local address given (another loopback address stands for
// another host).
inline SOCKET ConnectFrom(const char* local, WORD port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = inet_addr(local);
    bind(s, (sockaddr*)&a, sizeof(a));
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    a.sin_port = htons(port);
    if (connect(s, (sockaddr*)&a, sizeof(a)) != 0)
    {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

// The next connection to the listener within the time; INVALID_SOCKET when none came.
inline SOCKET AcceptWithin(SOCKET listener, DWORD ms)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(listener, &set);
    timeval t = {(long)(ms / 1000), (long)(ms % 1000) * 1000};
    if (select(0, &set, nullptr, nullptr, &t) != 1)
        return INVALID_SOCKET;
    return accept(listener, nullptr, nullptr);
}

// Answers a PASV (already read) naming the host, and accepts the session's data connection on 127.0.0.1.
// The listing is sent after the LIST line and its 150; finalReply ends it, before or after the data
// connection closes.
inline void ServeListing(CConn& c, const std::string& passiveHost, const std::string& listing,
                         const std::string& finalReply, bool replyBeforeClose)
{
    WORD port = 0;
    SOCKET listener = Listen(&port);
    c.Send(PassiveReply(passiveHost, port));
    CConn data(AcceptWithin(listener, 10000));
    closesocket(listener);
    EXPECT_EQ(0u, c.Line().find("LIST"));
    c.Send("150 here it comes\r\n");
    data.Send(listing);
    if (replyBeforeClose)
        c.Send(finalReply);
    data.Close();
    if (!replyBeforeClose)
        c.Send(finalReply);
}
