/*
 * Builds a script window around a plain-text editor: Execute runs the editor's lines through the
 * host's script host, and Open and Save move the text to and from UTF-8 text files, with failures
 * reported as error messages. The batch window subclasses it and overrides Execute. With no run
 * going, Execute restores the page and starts a TBatchScript run. During a run, the same button
 * stops it, and hiding the window stops it too. MakeScriptDialog chooses the window from the
 * command's text id.
 */
#include "dialogs/DlgScripts.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>

#include "dialogs/DialogHost.h"
#include "script/VectorScript.h"
#include "widgets/BusyHook.h"
#include "widgets/DarkLook.h"
#include "widgets/MessageHook.h"

namespace {

constexpr int ScriptWidth = 500, EditorHeight = 200, SideButtonWidth = 75;
const char* const DefaultTextName = "Text.txt";

// "Text (*.txt)" from the default name.
QString TextFilter() {
  const QFileInfo name(DefaultTextName);
  return QString("%1 (*.%2)").arg(name.completeBaseName(), name.suffix());
}

TScriptHost& Host() { return DialogHost()->ScriptHost(); }

void FileFailed(const char* failure, const QString& fileName, const QString& reason) {
  // The failure and the quoted file name form the first line, and the reason follows after a
  // carriage return.
  Message(QString("%1 \"%2\"\r%3").arg(failure, fileName, reason).toStdString(), mkError);
}

}  // namespace

TFrmVectorScript::TFrmVectorScript(const QString& name, TTextId caption) : TFrmCustomDlg(name) {
  setWindowTitle(Text(caption));
  SetClientWidth(Scaled(ScriptWidth));
  editor = AddTextEditor(Scaled(EditorHeight), false, false, 0);
  editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Every edit re-decides whether Execute is enabled, so it follows the editor becoming empty or
  // not.
  connect(editor, &QPlainTextEdit::textChanged, this, [this] { EnableExecute(); });
  AddStandardButtons(true, true);
  // The standard OK button becomes "Execute" and the cancel button becomes "Close".
  SetOkAction(Text(txExecute), [this] { Execute(); });
  CancelButton()->setText(Text(txClose));
  // Side buttons take the OK button's height, so they can be made only after AddStandardButtons.
  auto sideButton = [this](TTextId text, void (TFrmVectorScript::*action)()) {
    auto* button = new QPushButton(Text(text), this);
    button->resize(Scaled(SideButtonWidth), OkButton()->height());
    MarkAsButton(button);
    connect(button, &QPushButton::clicked, this, action);
    return button;
  };
  openButton = sideButton(txOpen, &TFrmVectorScript::OpenFile);
  saveButton = sideButton(txSave, &TFrmVectorScript::SaveFile);
  FinishConstruction();
  EnableExecute();
}

// "Open" and "Save" at the left of the row of "Execute" and "Close".
void TFrmVectorScript::LayoutButtons() {
  TFrmCustomDlg::LayoutButtons();
  if (!openButton) return;
  openButton->move(LeftMargin(), OkButton()->y());
  // Save sits half a margin to the right of Open's right edge, on the OK button's row.
  saveButton->move(openButton->geometry().right() + 1 + LeftMargin() / 2, OkButton()->y());
}

void TFrmVectorScript::FocusFirstControl() { editor->setFocus(); }

void TFrmVectorScript::EnableExecute() { OkButton()->setEnabled(!editor->document()->isEmpty()); }

std::vector<std::string> TFrmVectorScript::Lines() const {
  std::vector<std::string> lines;
  // A text ending in a newline gives a last empty line; an empty editor gives one empty line.
  for (const QString& line : editor->toPlainText().split('\n')) lines.push_back(line.toStdString());
  return lines;
}

void TFrmVectorScript::Execute() {
  // Does nothing for an empty editor or when there is no dialog host.
  if (editor->document()->isEmpty() || !DialogHost()) return;
  ExecuteVectorScript(Host(), Lines());
}

bool TFrmVectorScript::LoadText(const QString& fileName) {
  QFile file(fileName);
  // In Text mode, Qt turns "\r\n" line endings into "\n" on reading.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    FileFailed("Unable to read", fileName, file.errorString());
    return false;
  }
  editor->setPlainText(QString::fromUtf8(file.readAll()));
  return true;
}

// Written to a temporary file that replaces the old one only once complete.
bool TFrmVectorScript::SaveText(const QString& fileName) {
  QSaveFile file(fileName);
  const QByteArray text = editor->toPlainText().toUtf8();
  // A short write counts as a failure just like a failed open or commit; in any of these cases
  // commit does not replace the target file.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text) != text.size() || !file.commit()) {
    FileFailed("Unable to write", fileName, file.errorString());
    return false;
  }
  return true;
}

void TFrmVectorScript::OpenFile() {
  const QString name = QFileDialog::getOpenFileName(this, Text(txOpen), QString(), TextFilter());
  // An empty name means the file dialog was cancelled.
  if (!name.isEmpty()) LoadText(name);
}

void TFrmVectorScript::SaveFile() {
  // The save dialog suggests the default name, "Text.txt".
  const QString name = QFileDialog::getSaveFileName(this, Text(txSave), DefaultTextName, TextFilter());
  if (!name.isEmpty()) SaveText(name);
}

// The batch runner is bound to the script host that exists when the window is built.
TFrmBatchScript::TFrmBatchScript() : TFrmVectorScript("BatchScript", txBatchScript), batch(Host()) {}

// The same button starts a run and, while it lasts, stops it. Running again starts from the
// picture before the last run, so that one undo removes the whole effect.
void TFrmBatchScript::Execute() {
  // A click during a run only stops the run; nothing else happens.
  if (batch.IsBatchScriptRunning()) return batch.StopBatchScript();
  if (Editor().document()->isEmpty()) return;
  TScriptHost& host = Host();
  if (TPageData* page = host.ActivePage()) {
    {
      // The busy section ends at the inner brace, before the page is refreshed.
      const TBusySection busy(host);
      RestoreBeforeBatchRun(page);
    }
    host.RefreshPage(true);
  }
  // The label reads "Break" only until ExecuteBatchScript returns, and is then set back.
  OkButton()->setText(Text(txBreak));
  batch.ExecuteBatchScript(Lines());
  OkButton()->setText(Text(txExecute));
}

// A window closed during a run stops it.
void TFrmBatchScript::BeforeHideDialog() {
  // The run is stopped before the base class hides the window.
  batch.StopBatchScript();
  TFrmVectorScript::BeforeHideDialog();
}

std::unique_ptr<TFrmCustomDlg> MakeScriptDialog(TTextId command) {
  switch (command) {
    case txVectorScript: return std::make_unique<TFrmVectorScript>();
    case txBatchScript: return std::make_unique<TFrmBatchScript>();
    default: return nullptr;
  }
}
