// The tests' own main: a test program that loads image files is also its own load helper.
#include <gtest/gtest.h>

#include "io/LoadHelper.h"

int main(int argc, char* argv[]) {
  if (IsLoadHelperMode(argc, argv)) RunLoadHelper(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
