// The settings file: read, its values and the tool settings decoded, a value written back and
// read again.

#include <cstdlib>

#include "FuzzInput.h"
#include "app/IniFile.h"
#include "app/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fileName = ScratchFile("tzmini.ini");
  WriteScratch(fileName, data, size);
  InitSettings("tzmini.ini", std::filesystem::path(fileName).parent_path().string());
  LoadSettings();
  ReadSetting("Dialogs", "Resize");
  TIniFile ini(fileName);
  ini.WriteString("Main", "ToolWindows", "503");
  if (!ini.Save() || TIniFile(fileName).ReadString("main", "toolwindows", "") != "503") std::abort();
  return 0;
}
