#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/records/RecordsFixture.h"

namespace {

// An engine thread copies records and lists while the user-interface thread keeps replacing them: every
// copy must be one of the values that were set, never a mixture.
TEST_F(RecordsTest, EngineThreadCopiesAreNeverHalfWritten) {
  CHTTPProxyInfo a, b;
  a.Set(TRUE, "alpha.proxy.example.org", 1111);
  b.Set(FALSE, "b", 2222);
  SetHTTP_ProxyInfo(a);
  std::atomic<bool> stop(false);
  std::atomic<int> mixed(0), reads(0);
  std::thread reader([&] {
    while (!stop) {
      CHTTPProxyInfo p = GetHTTP_ProxyInfo();
      bool isA = p.m_csAddr == a.m_csAddr && p.m_iPort == 1111 && p.m_bUse;
      bool isB = p.m_csAddr == b.m_csAddr && p.m_iPort == 2222 && !p.m_bUse;
      if (!isA && !isB) ++mixed;
      std::vector<CDownloadCategory> cats;
      CopyCategories(cats);
      if (!cats.empty() && cats.size() != 2) ++mixed;
      CViewFilterArray filters;
      CopyFilters(filters);
      if (filters.GetSize() != 0 && filters.GetSize() != 3) ++mixed;
      ++reads;
    }
  });
  std::vector<CDownloadCategory> two = {CDownloadCategory("x", "y", "z"), CDownloadCategory("x2", "y2", "z2")};
  CViewFilterArray three;
  for (int i = 0; i < 3; ++i) three.Add(new CViewFilter("f", ViewFilterAll));
  // The writer goes on until the reader has copied a number of times (the reader may start late on a loaded
  // machine), within a time bound.
  DWORD start = GetTickCount();
  for (int i = 0; i < 3000 || (reads.load() < 100 && GetTickCount() - start < 15000); ++i) {
    SetHTTP_ProxyInfo(i % 2 ? a : b);
    SetCategories(two);
    SetFilters(three);
  }
  stop = true;
  reader.join();
  EXPECT_EQ(0, mixed.load());
  EXPECT_GT(reads.load(), 0);
}

}  // namespace
