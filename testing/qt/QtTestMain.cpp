// main() of the Qt test programs: GoogleTest, drawn offscreen when the
// machine has no display, so that a test program also runs by hand.
#include <gtest/gtest.h>

#include "testing/qt/QtTestSupport.h"

int main(int argc, char** argv) {
  UseOffscreenWithoutDisplay();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
