#include "app/Main.h"

#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QCoreApplication>
#include <QWidget>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Conversion.h"
#include "app/QuietStandardError.h"
#include "app/ScriptMode.h"
#include "app/Settings.h"
#include "dialogs/DlgParams.h"
#include "editor/DisplayProfile.h"
#include "editor/HdrImgBox.h"
#include "editor/MainForm.h"
#include "io/FileFormats.h"
#include "io/ImageFile.h"
#include "io/LoadHelper.h"
#include "io/ModernCodec.h"
#include "process/WorkerPool.h"
#include "widgets/DarkLook.h"
#include "widgets/MenuTxt.h"

namespace {

// Read before anything loads or computes; the modes without a window read nothing else.
THandSetSettings ApplyHandSetSettings() {
  InitSettings();
  THandSetSettings settings = ReadHandSetSettings();
  SetLoadLimits(settings.loadLimits);
  SetThreadCount(settings.threads);
  SetKeepXmp(settings.keepXmp);
  SetSaveAsSrgb(settings.saveAsSrgb);
  SetAvifQuality(settings.avifQuality);
  SetJxlDistance(settings.jxlDistance);
  return settings;
}

// Every size the program ships, so that the icon is drawn from its own pixels at 1x and 2x.
QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256}) icon.addFile(QString(":/icons/quintavelio-mini-%1.png").arg(size), QSize(size, size));
  return icon;
}

// No window and no display: a core application is enough for the image readers and writers.
int ConversionMain(int argc, char* argv[], const std::vector<std::string>& args) {
  if (args.size() < 3) {
    std::cerr << ConvertUsage() << std::endl;
    return esWrongArguments;
  }
  QCoreApplication application(argc, argv);
  ApplyHandSetSettings();
  const TQuietStandardError quiet;
  const TConversionResult result = RunConversion(args);
  if (result == TConversionResult::Written) return esDone;
  quiet.Write(std::string(Text(txQuintavelioMini)) + ": " + ConversionFailureText(result, args));
  return esFailed;
}

int ScriptMain(int argc, char* argv[], const std::vector<std::string>& args) {
  QCoreApplication application(argc, argv);
  ApplyHandSetSettings();
  return RunScriptMode(args);
}

// Qt aborts the process when no platform plugin starts, which is what happens without a
// display. While the application is being made its messages are held back, and a fatal one
// becomes one line and status 1 instead.
void NoDisplayHandler(QtMsgType type, const QMessageLogContext&, const QString&) {
  if (type != QtFatalMsg) return;
  const std::string line = std::string(Text(txQuintavelioMini)) +
                           ": no display could be opened; the editor needs one, -convert, -batch and -vector need "
                           "none (see --help)\n";
  (void)!write(STDERR_FILENO, line.data(), line.size());
  _exit(esFailed);
}

int EditorMain(int argc, char* argv[], const std::vector<std::string>& files) {
  const QtMessageHandler previous = qInstallMessageHandler(NoDisplayHandler);
  QApplication application(argc, argv);
  qInstallMessageHandler(previous);
  QApplication::setApplicationName(Text(txQuintavelioMini));
  ApplyDarkLook(application);
  QApplication::setWindowIcon(ProgramIcon());
  const THandSetSettings handSet = ApplyHandSetSettings();
  SetDialogParamsStorage({[](const std::string& name) {
                            std::unique_ptr<TArrayStream> stream;
                            LoadDialogParams(stream, name);
                            return stream;
                          },
                          [](const std::string& name, const TArrayStream& stream) { SaveDialogParams(&stream, name); }});
  StartImageLibrary();
  SetDisplayProfile(FindDisplayProfile(handSet.displayProfile));
  THdrImageBox::SetDotForDot(handSet.dotForDot);
  int status;
  {
    TFrmMain window(LoadSettings(), [](const TSettings& settings) { SaveSettings(settings); }, files);
    window.show();
    status = application.exec();
  }
  StopImageLibrary();
  return status;
}

}  // namespace

int RunProgram(int argc, char* argv[]) {
  if (IsLoadHelperMode(argc, argv)) RunLoadHelper(argc, argv);
  // A save that reaches the file-size limit fails like any other instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (IsHelpRequest(args)) {
    std::cout << HelpText();
    return esDone;
  }
  if (IsVersionRequest(args)) {
    std::cout << VersionText();
    return esDone;
  }
  if (IsConversionMode(args)) return ConversionMain(argc, argv, args);
  if (IsScriptMode(args)) return ScriptMain(argc, argv, args);
  return EditorMain(argc, argv, args);
}
