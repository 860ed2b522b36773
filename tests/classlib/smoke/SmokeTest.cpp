#include <gtest/gtest.h>
#include <thread>
#ifdef _WIN32
#include <windows.h>
#endif

TEST(Smoke, ThreadsAndPlatform) {
  int v = 0;
  std::thread t([&] { v = 42; });
  t.join();
  EXPECT_EQ(v, 42);
#ifdef _WIN32
  EXPECT_NE(GetCurrentProcessId(), 0u);
#endif
}
