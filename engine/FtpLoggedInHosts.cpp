/*
 * Keeps one process-wide vector of connection and server name pairs, and every function here takes
 * the same mutex before touching it. An entry owns one reference, taken when it is added and given
 * back when it is removed. The server name is copied, so a caller's buffer may go away afterwards.
 */
#include "engine/FtpLoggedInHosts.h"

#include <mutex>
#include <string>
#include <vector>

#include "engine/ITransferConnection.h"

namespace {

struct CLoggedInEntry {
    ITransferConnection* connection;   // counted
    std::string server;
};

std::mutex& ListLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<CLoggedInEntry>& List()
{
    static std::vector<CLoggedInEntry> list;
    return list;
}

} // namespace

void AddLoggedIn(ITransferConnection* connection, const char* server)
{
    if (!connection || !server)
        return;
    std::lock_guard<std::mutex> hold(ListLock());
    // A second add for a listed connection changes nothing: the first server name stays and no
    // further reference is taken, so one removal balances it.
    for (const CLoggedInEntry& entry : List())
        if (entry.connection == connection)
            return;
    connection->AddRef();
    List().push_back({connection, server});
}

void RemoveLoggedIn(ITransferConnection* connection)
{
    ITransferConnection* removed = nullptr;
    {
        std::lock_guard<std::mutex> hold(ListLock());
        std::vector<CLoggedInEntry>& list = List();
        for (size_t i = 0; i < list.size(); ++i) {
            // The search is by pointer, and adding refuses duplicates, so the first match is the
            // only one.
            if (list[i].connection == connection) {
                removed = list[i].connection;
                list.erase(list.begin() + (long)i);
                break;
            }
        }
    }
    // Released outside the lock: this may be the connection's last reference.
    if (removed)
        removed->Release();
}

BOOL IsLoggedIn(const char* server)
{
    if (!server)
        return FALSE;
    std::lock_guard<std::mutex> hold(ListLock());
    for (const CLoggedInEntry& entry : List())
        if (lstrcmpiA(entry.server.c_str(), server) == 0)
            return TRUE;
    return FALSE;
}

int GetLoggedInCount()
{
    std::lock_guard<std::mutex> hold(ListLock());
    return (int)List().size();
}
