// The main of the test programs that need more than GoogleTest's own: the layers that load
// image files are their own load helpers, and the widget layers need an application object.
#include <gtest/gtest.h>

#ifdef QM_TEST_LOADS_FILES
#include "io/LoadHelper.h"
#endif
#ifdef QM_TEST_WIDGETS
#include <QApplication>
#endif

int main(int argc, char* argv[]) {
#ifdef QM_TEST_LOADS_FILES
  if (IsLoadHelperMode(argc, argv)) RunLoadHelper(argc, argv);
#endif
#ifdef QM_TEST_WIDGETS
  QApplication application(argc, argv);
#endif
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
