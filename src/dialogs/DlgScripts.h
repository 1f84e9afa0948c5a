#pragma once
// The script windows: a text editor with "Open" and "Save" of text files, and "Execute" that
// runs the vector script, or the batch script (then "Break" while it runs, which stops it after
// the command, load or save in progress).

#include <memory>

#include "dialogs/DlgCustom.h"
#include "script/BatchScript.h"
#include "widgets/MenuTxt.h"

class QPlainTextEdit;

class TFrmVectorScript : public TFrmCustomDlg {
  Q_OBJECT

 public:
  TFrmVectorScript() : TFrmVectorScript("VectorScript", txVectorScript) {}

  QPlainTextEdit& Editor() const { return *editor; }
  QPushButton& OpenButton() const { return *openButton; }
  QPushButton& SaveButton() const { return *saveButton; }
  // The editor's text from a file, and into one; false (and said) when the file failed.
  bool LoadText(const QString& fileName);
  bool SaveText(const QString& fileName);

 protected:
  TFrmVectorScript(const QString& name, TTextId caption);
  std::vector<std::string> Lines() const;
  virtual void Execute();
  void LayoutButtons() override;
  void FocusFirstControl() override;

 private:
  void EnableExecute();
  void OpenFile();
  void SaveFile();

  QPlainTextEdit* editor;
  QPushButton* openButton;
  QPushButton* saveButton;
};

class TFrmBatchScript : public TFrmVectorScript {
  Q_OBJECT

 public:
  TFrmBatchScript();

 protected:
  void Execute() override;
  void BeforeHideDialog() override;

 private:
  TBatchScript batch;
};

// The window of the command named by the text; nullptr for another command.
std::unique_ptr<TFrmCustomDlg> MakeScriptDialog(TTextId command);
