// The worker threads: every part of a task runs exactly once, parts run side
// by side where the machine has the cores, and a task asked for while
// another runs is still run whole.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/workers.h"

namespace {

TEST(Workers, EveryPartRunsExactlyOnce) {
  for (int round = 0; round < 50; ++round) {
    for (const int parts : {0, 1, 2, 7, 8, 9, 64}) {
      std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
      platform::RunInParallel(parts, [&](int part) { ++runs[static_cast<std::size_t>(part)]; });
      for (int part = 0; part < parts; ++part) ASSERT_EQ(runs[static_cast<std::size_t>(part)], 1) << parts << " parts";
    }
  }
}

TEST(Workers, PartsRunSideBySide) {
  if (platform::ParallelWidth() < 2) GTEST_SKIP() << "one core";
  std::mutex lock;
  std::set<std::thread::id> threads;
  std::atomic<int> entered{0};
  platform::ExpectParallelWork();
  platform::RunInParallel(2, [&](int) {
    {
      std::lock_guard<std::mutex> hold(lock);
      threads.insert(std::this_thread::get_id());
    }
    ++entered;
    // Each part waits for the other: only two threads can end this.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (entered < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  });
  EXPECT_EQ(entered, 2);
  EXPECT_EQ(threads.size(), 2u);
}

TEST(Workers, ATaskAskedForWithinAPartRunsWhole) {
  std::atomic<int> inner{0};
  platform::RunInParallel(4, [&](int) { platform::RunInParallel(5, [&](int) { ++inner; }); });
  EXPECT_EQ(inner, 20);
}

}  // namespace
