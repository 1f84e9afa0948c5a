/*
 * Builds the Qt file dialogs for opening and saving pictures from the program's '|'-separated
 * filter texts and remembered folders. DialogNameFilters turns a filter text into Qt's ';;'-joined
 * form, which both dialogs split back into a list. The save dialog maps between Qt's filter
 * strings and the 1-based entry numbers used by FilterIndexOf and SaveNameForFilter.
 */
#include "editor/FileDialogs.h"

#include <QFileDialog>
#include <filesystem>

#include "io/FileFormats.h"
#include "io/FileNames.h"
#include "io/FolderBrowse.h"
#include "widgets/MenuTxt.h"
#include "widgets/MessageHook.h"

namespace fs = std::filesystem;

namespace {

bool FolderExists(const std::string& folder) {
  std::error_code error;
  return !folder.empty() && fs::is_directory(folder, error);
}

// The remembered folder comes first if it exists, then the fallback. An empty QString leaves the
// start folder to Qt.
QString InitialFolder(const std::string& remembered, const std::string& fallback) {
  if (FolderExists(remembered)) return QString::fromStdString(remembered);
  return FolderExists(fallback) ? QString::fromStdString(fallback) : QString();
}

QStringList NameFilters(const std::string& filter) {
  return QString::fromStdString(DialogNameFilters(filter)).split(";;", Qt::SkipEmptyParts);
}

}  // namespace

std::string DialogNameFilters(const std::string& filter) {
  const std::vector<std::string> fields = SplitFilterText(filter, '|');
  std::string result;
  // Fields pair up as a description and its patterns, and an odd trailing field is ignored.
  // Example: "Pictures|*.png;*.jpg|All|*.*" gives "Pictures (*.png *.jpg);;All (*.*)".
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    std::string patterns;
    for (const std::string& pattern : SplitFilterText(fields[i + 1], ';'))
      patterns += (patterns.empty() ? "" : " ") + pattern;
    result += (result.empty() ? "" : ";;") + fields[i] + " (" + patterns + ")";
  }
  return result;
}

std::string OpenImageDialog(QWidget* parent, const std::string& defaultFolder) {
  QFileDialog dialog(parent, Text(txOpenImage), InitialFolder(OpenFolder(), defaultFolder));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(NameFilters(OpenFilter(true)));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  return dialog.selectedFiles().front().toStdString();
}

std::string SaveImageDialog(QWidget* parent, const std::string& currentName, const std::string& defaultFolder) {
  const std::string filter = SaveFilter();
  const QStringList filters = NameFilters(filter);
  QFileDialog dialog(parent, Text(txSaveImage), InitialFolder(SaveFolder(), defaultFolder));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Qt's own overwrite question is turned off because SaveNameForFilter may still change the
  // extension. The question is asked below, on the final name.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters(filters);
  int index = FilterIndexOf(LowerCase(FileExtension(currentName)), filter);
  // Index 0 means no entry matched the current extension, so the entry of the default extension is
  // tried.
  if (index == 0) index = FilterIndexOf(DefaultExtension(), filter);
  if (index > 0 && index <= filters.size()) dialog.selectNameFilter(filters[index - 1]);
  dialog.selectFile(QString::fromStdString(fs::path(currentName).stem().string()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  // indexOf gives -1 for a filter not in the list, so chosen becomes 0. Otherwise chosen is the
  // 1-based entry number.
  const int chosen = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
  const std::string name = SaveNameForFilter(dialog.selectedFiles().front().toStdString(), filter, chosen);
  std::error_code error;
  if (fs::exists(name, error) &&
      MessageBox(Text(txSaveImage), FormatText(Text(txFileExists), name), mkYesNo) != mrYes)
    return "";
  return name;
}
