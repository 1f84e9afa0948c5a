#include "app/Main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/Conversion.h"
#include "widgets/MenuTxt.h"

namespace {

// Sends standard error to /dev/null while it lives: the image library's TIFF writer reports
// every EXIF tag it does not know there, and the conversion speaks only for itself.
class TQuietStandardError {
 public:
  TQuietStandardError() : saved(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~TQuietStandardError() {
    if (saved < 0) return;
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  TQuietStandardError(const TQuietStandardError&) = delete;
  TQuietStandardError& operator=(const TQuietStandardError&) = delete;

 private:
  int saved;
};

// No window and no display: a core application is enough for the image readers and writers.
int ConversionMain(int argc, char* argv[], const std::vector<std::string>& args) {
  QCoreApplication application(argc, argv);
  TConversionResult result;
  {
    const TQuietStandardError quiet;
    result = RunConversion(args);
  }
  if (result == TConversionResult::Written) return 0;
  std::cerr << Text(txQuintavelioMini) << ": " << ConversionFailureText(result, args) << std::endl;
  return 1;
}

int EditorMain(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(Text(txQuintavelioMini));
  QWidget window;
  window.setWindowTitle(Text(txQuintavelioMini));
  window.resize(800, 450);
  window.show();
  return application.exec();
}

}  // namespace

int RunProgram(int argc, char* argv[]) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (IsConversionMode(args)) return ConversionMain(argc, argv, args);
  return EditorMain(argc, argv);
}
