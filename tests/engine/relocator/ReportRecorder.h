// An engine registered under SID_Downloader that records the relocator's reports (commands 124 and 125)
// in arrival order and then disposes of them as the downloader does. A gate can hold its thread so that
// reports queue up behind it.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "engine/FileRelocator.h"
#include "support/WaitUntil.h"

class CReportRecorder : public CEngine
{
    DECLARE_DYNCREATE(CReportRecorder)

public:
    struct Report
    {
        int type;              // 124 done, 125 progress
        DWORD done, total;     // 125: the counts carried; 124: the job's bytes copied and total
        DWORD state;           // 124: the job's state
        std::string destination;
        IDownloadItem* item;
    };

    CReportRecorder() : m_hGate(::CreateEventA(nullptr, TRUE, TRUE, nullptr)) {}
    ~CReportRecorder() override { ::CloseHandle(m_hGate); }

    static CReportRecorder* Create()
    {
        return (CReportRecorder*)AfxBeginThread(RUNTIME_CLASS(CReportRecorder), THREAD_PRIORITY_NORMAL, 0,
                                                CREATE_SUSPENDED);
    }

    void Close() { ::ResetEvent(m_hGate); }
    void Open() { ::SetEvent(m_hGate); }

    std::vector<Report> Reports()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }
    int Count(int type)
    {
        int n = 0;
        for (const Report& r : Reports())
            n += r.type == type;
        return n;
    }
    // Waits up to ms for n reports of the type.
    bool WaitFor(int type, int n, DWORD ms = 20000)
    {
        return WaitUntil([&] { return Count(type) >= n; }, ms, 10);
    }

protected:
    void OnCommand(int nType, void* pObject, DWORD dwParam) override
    {
        ::WaitForSingleObject(m_hGate, 30000);
        Report r = {nType, 0, 0, 0, std::string(), nullptr};
        if (nType == 125 && pObject) {
            CRelocationProgress* p = (CRelocationProgress*)pObject;
            r.done = p->GetDone();
            r.total = p->GetTotal();
            r.item = p->GetItem();
            Record(r);
            HandleRelocationProgressCommand(pObject);
        } else if (nType == 124 && pObject) {
            CRelocationJob* j = (CRelocationJob*)pObject;
            r.done = j->GetBytesCopied();
            r.total = j->GetTotalSize();
            r.state = j->GetState();
            r.destination = (const char*)j->GetDestination();
            r.item = j->GetItem();
            Record(r);
            HandleRelocationDoneCommand(pObject);
        }
    }

private:
    void Record(const Report& r)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.push_back(r);
    }

    HANDLE m_hGate;
    std::mutex m_mutex;
    std::vector<Report> m_reports;
};
