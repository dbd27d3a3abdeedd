// The close request as a flag.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/StopRequest.h"

namespace {

TEST(StopRequestTest, ASignalOnlyRaisesTheFlag) {
  platform::InstallStopRequestHandlers();
  EXPECT_FALSE(platform::StopRequested());
  ASSERT_EQ(0, std::raise(SIGTERM)) << "the process survives its close request";
  EXPECT_TRUE(platform::StopRequested());
}

}  // namespace
