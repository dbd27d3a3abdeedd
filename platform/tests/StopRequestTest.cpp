// The close request as a flag.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/IntervalTimer.h"
#include "platform/StopRequest.h"
#include "platform/Waiting.h"

namespace {

TEST(StopRequestTest, ASignalOnlyRaisesTheFlag) {
  platform::InstallStopRequestHandlers();
  EXPECT_FALSE(platform::StopRequested());
  // A wait that watches the request's descriptor sees nothing yet.
  EXPECT_FALSE(platform::WaitForDescriptor(platform::StopRequestDescriptor(), platform::kWaitRead, 0));
  ASSERT_EQ(0, std::raise(SIGTERM)) << "the process survives its close request";
  EXPECT_TRUE(platform::StopRequested());
  // ... and wakes up now, and on every later wait too.
  for (int nWait = 0; nWait < 2; ++nWait)
    EXPECT_TRUE(platform::WaitForDescriptor(platform::StopRequestDescriptor(), platform::kWaitRead, -1));
}

TEST(Waiting, ReportsWhichDescriptorIsReady) {
  platform::CIntervalTimer timer;
  platform::WaitEntry entries[] = {{platform::StopRequestDescriptor(), platform::kWaitRead, false},
                                   {timer.Descriptor(), platform::kWaitRead, false}};
  EXPECT_EQ(platform::WaitForAny(entries + 1, 1, 0), 0) << "a timer not started never fires";
  timer.Start(1);
  ASSERT_EQ(platform::WaitForAny(entries + 1, 1, -1), 1);
  EXPECT_TRUE(entries[1].bReady);
  EXPECT_GE(timer.TakeExpirations(), 1u);
  timer.Stop();
  timer.TakeExpirations();
  EXPECT_EQ(platform::WaitForAny(entries + 1, 1, 0), 0) << "a stopped timer is quiet";
}

}  // namespace
