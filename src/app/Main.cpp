#include "app/Main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <csignal>
#include <string>
#include <vector>

#include "app/Conversion.h"
#include "app/QuietStandardError.h"
#include "app/ScriptMode.h"
#include "app/Settings.h"
#include "io/LoadHelper.h"
#include "widgets/MenuTxt.h"

namespace {

// The modes without a window read nothing else from the settings file.
void ApplyLoadLimitSettings() {
  InitSettings();
  SetLoadLimits(ReadLoadLimits());
}

// No window and no display: a core application is enough for the image readers and writers.
int ConversionMain(int argc, char* argv[], const std::vector<std::string>& args) {
  QCoreApplication application(argc, argv);
  ApplyLoadLimitSettings();
  const TQuietStandardError quiet;
  const TConversionResult result = RunConversion(args);
  if (result == TConversionResult::Written) return 0;
  quiet.Write(std::string(Text(txQuintavelioMini)) + ": " + ConversionFailureText(result, args));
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
  if (IsLoadHelperMode(argc, argv)) RunLoadHelper(argc, argv);
  // A save that reaches the file-size limit fails like any other instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (IsConversionMode(args)) return ConversionMain(argc, argv, args);
  if (IsScriptMode(args)) {
    QCoreApplication application(argc, argv);
    ApplyLoadLimitSettings();
    return RunScriptMode(args);
  }
  return EditorMain(argc, argv);
}
