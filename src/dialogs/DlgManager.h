#pragma once
// The base of every window of parameters: TDialogForm shows without blocking (or, on request,
// with a local event loop or modally), stays over the main window, answers Escape and Enter,
// and runs a fixed sequence of steps when it is shown, confirmed and hidden; TParamsForm keeps
// the values of its controls between openings and runs.

#include <QDialog>
#include <memory>

#include "widgets/BusyHook.h"
#include "widgets/DStream.h"

enum TDialogFlag : unsigned {
  dfConstructing = 1 << 0,
  dfHandleKeys = 1 << 1,
  dfCentreOnCreation = 1 << 2,
  dfOkPressed = 1 << 3,
  dfAccepted = 1 << 4,
  dfAlwaysPreview = 1 << 5,
  dfRepeatable = 1 << 6,
  dfResetOnShow = 1 << 7,
  dfUpdating = 1 << 8,
  dfChanged = 1 << 9,
  dfPreviewApplied = 1 << 10,
  dfStartWithoutDirectPreview = 1 << 11,
  dfPickFromImage = 1 << 12,
};

// What a dialog remembers.
enum TRememberFlag : int { rmPosition = 1, rmControls = 2, rmCustom = 4 };

class TDialogForm : public QDialog {
  Q_OBJECT

 public:
  explicit TDialogForm(QWidget* parent = nullptr);

  bool HasFlag(unsigned flag) const { return (flags & flag) != 0; }
  void SetFlag(unsigned flag, bool on) { flags = on ? flags | flag : flags & ~flag; }
  TLockCode ShowMode() const { return showMode; }
  void SetShowMode(TLockCode mode) { showMode = mode; }

  // Shows the dialog in its show mode; a visible or disabled one is left alone.
  void ShowDialog();
  // "Ok": accepted when the parameters are valid; then hidden.
  void Confirm();
  // Hides the dialog, finishing it (applied when accepted, undone otherwise); while the
  // dialog works on the image, once that work is done.
  void HideDialog();

 protected:
  virtual void PlaceDialog();
  virtual void BeforeShowDialog();
  virtual void AfterHideDialog();
  virtual void EscapePressed();
  virtual void EnterPressed();
  virtual void InitDialog() {}
  virtual void AfterShowDialog() {}
  virtual void BeforeHideDialog() {}
  virtual void CleanupDialog() {}
  virtual void FocusFirstControl();
  virtual void FinishDialog();
  virtual bool ValidateParams() { return false; }
  virtual void ApplyParams() {}

  // Work on the image that lets window events through (a preview with its progress): a hide
  // asked for meanwhile waits for its end.
  void BeginWork() { ++working; }
  void EndWork();
  bool IsWorking() const { return working > 0; }

  void SetDefaultButton(QWidget* button) { defaultButton = button; }
  void SetCancelButton(QWidget* button) { cancelButton = button; }
  QWidget* DefaultButton() const { return defaultButton; }
  QWidget* CancelButton() const { return cancelButton; }

  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  unsigned flags = dfHandleKeys;
  TLockCode showMode = smNonBlocking;
  QWidget* defaultButton = nullptr;
  QWidget* cancelButton = nullptr;
  bool hiding = false;
  int working = 0;
  bool hideWaiting = false;
};

class TParamsForm : public TDialogForm {
  Q_OBJECT

 public:
  explicit TParamsForm(QWidget* parent = nullptr);
  // Hands the stream to the settings file.
  ~TParamsForm() override;

  int RememberFlags() const { return remember; }
  void SetRememberFlags(int flags) { remember = flags; }
  const TArrayStream* ParamsStream() const { return stream.get(); }

  // The stored values, or (without any) the current ones, captured; called after construction.
  void LoadParams();
  void CaptureParams();
  void RestoreParams();
  void SaveParams();

 protected:
  void AfterHideDialog() override;
  virtual bool PersistControl(const QWidget& control) const;
  virtual void SaveCustomParams(TArrayStream&) {}
  virtual void LoadCustomParams(TArrayStream&) {}
  virtual void ParamsLoaded() {}

 private:
  int remember = 0;
  std::unique_ptr<TArrayStream> stream;
};
