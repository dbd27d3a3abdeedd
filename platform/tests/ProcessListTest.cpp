// Finding a process by its name: a copy of sleep under a name of the test's
// own, while it runs, after it ended and while it waits to be collected.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/Process.h"
#include "platform/ProcessList.h"
#include "testing/TempFolder.h"

namespace {

class ProcessListTest : public ::testing::Test {
 protected:
  // A copy of sleep whose process carries the name; it sleeps until stopped.
  void StartNamed(const std::string& processName) {
    const std::string program = folder.File(processName);
    std::filesystem::copy_file("/bin/sleep", program);
    ASSERT_TRUE(child.Start(program, {"60"}));
  }
  // The name as the kernel sees it once the child has replaced itself.
  bool WaitForState(const std::string& processName, platform::ProcessSearch state) {
    for (int poll = 0; poll < 400; ++poll) {
      if (platform::FindProcessNamed(processName) == state) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  void TearDown() override {
    if (child.IsRunning()) {
      child.Signal(SIGKILL);
      child.Wait();
    }
  }

  const std::string name = "pl" + std::to_string(getpid());
  TempFolder folder;
  platform::CChildProcess child;
};

TEST_F(ProcessListTest, FindsARunningProcessByItsExactName) {
  EXPECT_EQ(platform::ProcessSearch::NotFound, platform::FindProcessNamed(name));
  StartNamed(name);
  EXPECT_TRUE(WaitForState(name, platform::ProcessSearch::Found));
  EXPECT_EQ(platform::ProcessSearch::NotFound, platform::FindProcessNamed(name.substr(0, name.size() - 1)));
  EXPECT_EQ(platform::ProcessSearch::NotFound, platform::FindProcessNamed(name + "x"));
  child.Signal(SIGKILL);
  child.Wait();
  EXPECT_EQ(platform::ProcessSearch::NotFound, platform::FindProcessNamed(name));
}

TEST_F(ProcessListTest, AnEndedProcessNotYetCollectedDoesNotCount) {
  StartNamed(name);
  ASSERT_TRUE(WaitForState(name, platform::ProcessSearch::Found));
  child.Signal(SIGKILL);  // not waited for: it stays in the list as ended
  EXPECT_TRUE(WaitForState(name, platform::ProcessSearch::NotFound));
  EXPECT_TRUE(std::filesystem::exists("/proc/" + std::to_string(child.Pid())));
}

}  // namespace
