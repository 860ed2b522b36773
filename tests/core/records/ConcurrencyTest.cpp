#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/records/RecordsFixture.h"

namespace {

// An engine thread copies records and lists while the user-interface thread keeps replacing them: every
// copy must be one of the values that were set, never a mixture. The writer starts once the reader runs and
// goes on until the reader has made enough copies during the writes, so the two surely overlap.
TEST_F(RecordsTest, EngineThreadCopiesAreNeverHalfWritten) {
  CHTTPProxyInfo a, b;
  a.Set(TRUE, "alpha.proxy.example.org", 1111);
  b.Set(FALSE, "b", 2222);
  SetHTTP_ProxyInfo(a);
  std::atomic<bool> stop(false), started(false);
  std::atomic<int> mixed(0), reads(0);
  std::thread reader([&] {
    started = true;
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
  const int kRounds = 3000, kReadsDuringWrites = 500;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!started && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  const int readsBefore = reads.load();
  int rounds = 0;
  while ((rounds < kRounds || reads.load() - readsBefore < kReadsDuringWrites) &&
         std::chrono::steady_clock::now() < deadline) {
    SetHTTP_ProxyInfo(rounds % 2 ? a : b);
    SetCategories(two);
    SetFilters(three);
    ++rounds;
  }
  const int readsDuringWrites = reads.load() - readsBefore;
  stop = true;
  reader.join();
  EXPECT_EQ(0, mixed.load());
  EXPECT_GE(rounds, kRounds);
  EXPECT_GE(readsDuringWrites, kReadsDuringWrites) << "the reader did not get to run within 60 s";
}

}  // namespace
