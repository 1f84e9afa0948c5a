/*
 * Runs the show, confirm and hide cycle of parameter dialogs and keeps their values between
 * openings. ShowDialog clears the Ok and accepted flags and places the window on its first show.
 * It then calls BeforeShowDialog, InitDialog and FocusFirstControl, and shows the dialog in one of
 * three modes. Confirm, Escape, the close box and reject all end in HideDialog, which runs
 * BeforeHideDialog, CleanupDialog, FinishDialog and AfterHideDialog in that order. A work counter
 * delays a hide until EndWork brings it to zero. TParamsForm writes position, control values and
 * custom data into one stream, and passes it to the storage's save callback on destruction.
 */
#include "dialogs/DlgManager.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include "dialogs/DialogHost.h"
#include "dialogs/DlgParams.h"
#include "widgets/BusyHook.h"
#include "widgets/MenuTxt.h"
#include "widgets/MessageHook.h"

namespace {

// Null when there is no dialog host, and callers then fall back to the screen.
QWidget* HostWindow() { return DialogHost() ? DialogHost()->MainWindow() : nullptr; }

// Moved so that it lies inside the rectangle, its top-left corner first.
QPoint FittedInto(QRect window, const QRect& area) {
  // Right and bottom are corrected before left and top, so a window larger than the area ends at
  // the area's top-left. For example, a 900-wide window at x 0 in an 800-wide area is first moved
  // to right 799 (left -100), then back to left 0.
  if (window.right() > area.right()) window.moveRight(area.right());
  if (window.bottom() > area.bottom()) window.moveBottom(area.bottom());
  if (window.left() < area.left()) window.moveLeft(area.left());
  if (window.top() < area.top()) window.moveTop(area.top());
  return window.topLeft();
}

}  // namespace

// Qt::Tool keeps the dialog above its owner, which is the host's main window when no parent is
// given.
TDialogForm::TDialogForm(QWidget* parent) : QDialog(parent ? parent : HostWindow(), Qt::Tool) {
  setModal(false);
}

void TDialogForm::PlaceDialog() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, the area is a fixed 1280 by 800 rectangle at the origin.
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
  QPoint anchor;
  QRect placed(QPoint(), frameGeometry().size());
  if (DialogHost() && DialogHost()->DialogAnchor(anchor)) {
    // The host's anchor point becomes the dialog's top-right corner.
    placed.moveTopRight(anchor);
  } else {
    const QWidget* main = HostWindow();
    // Otherwise the dialog is centred on the main window, or on the screen area when there is no
    // main window.
    placed.moveCenter(main ? main->frameGeometry().center() : area.center());
  }
  move(FittedInto(placed, area));
}

void TDialogForm::BeforeShowDialog() { CallBusyHook(showMode, true); }

void TDialogForm::AfterHideDialog() { CallBusyHook(showMode, false); }

void TDialogForm::ShowDialog() {
  // A show request on a visible or disabled dialog is ignored, which also blocks re-entry.
  if (isVisible() || !isEnabled()) return;
  SetFlag(dfOkPressed | dfAccepted, false);
  // Placement happens only once, so later shows keep wherever the user moved the window.
  if (HasFlag(dfCentreOnCreation)) {
    SetFlag(dfCentreOnCreation, false);
    PlaceDialog();
  }
  BeforeShowDialog();
  InitDialog();
  FocusFirstControl();
  if (showMode == smModal) {
    // exec() returns only when the dialog closes, so AfterShowDialog is queued on a zero timer and
    // runs inside the modal loop.
    QTimer::singleShot(0, this, [this] { AfterShowDialog(); });
    exec();
    return;
  }
  show();
  // Lets the window be painted before AfterShowDialog runs.
  QCoreApplication::processEvents();
  AfterShowDialog();
  // In blocking mode, ShowDialog pumps events here and returns only after the dialog is hidden or
  // the application shuts down.
  if (showMode == smBlocking)
    while (isVisible() && !QCoreApplication::closingDown()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TDialogForm::Confirm() {
  SetFlag(dfOkPressed, true);
  // dfOkPressed is set even when validation fails, so finishing code can tell a failed Ok from a
  // cancel.
  if (ValidateParams()) SetFlag(dfAccepted, true);
  HideDialog();
}

void TDialogForm::HideDialog() {
  // While work is running, the hide is only recorded, and EndWork performs it later.
  if (working > 0) {
    hideWaiting = true;
    return;
  }
  // hiding blocks re-entry from the event processing below, such as a close event arriving during
  // the hide.
  if (hiding || !isVisible()) return;
  hiding = true;
  BeforeHideDialog();
  hide();
  QCoreApplication::processEvents();
  CleanupDialog();
  FinishDialog();
  AfterHideDialog();
  hiding = false;
}

void TDialogForm::EndWork() {
  // Decrements first. With two nested works, the first EndWork leaves 1 and returns; the second
  // reaches 0 and runs a recorded hide.
  if (--working > 0 || !hideWaiting) return;
  hideWaiting = false;
  HideDialog();
}

void TDialogForm::FinishDialog() {
  if (HasFlag(dfAccepted)) ApplyParams();
}

void TDialogForm::FocusFirstControl() {
  // The default button gets focus only when it is enabled and the parameters currently validate;
  // otherwise the cancel button does.
  QWidget* target = defaultButton && defaultButton->isEnabled() && ValidateParams() ? defaultButton : cancelButton;
  if (target) target->setFocus();
}

void TDialogForm::EscapePressed() { HideDialog(); }

// A text editor keeps its Enter; a one-line field passes the focus on; otherwise "Ok".
void TDialogForm::EnterPressed() {
  QWidget* focus = QApplication::focusWidget();
  // In a line or spin field, Enter moves the focus on instead of pressing Ok.
  if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus)) return FocusFirstControl();
  auto* ok = qobject_cast<QAbstractButton*>(defaultButton);
  if (ok && ok->isEnabled()) ok->click();
}

void TDialogForm::keyPressEvent(QKeyEvent* event) {
  if (!HasFlag(dfHandleKeys)) return QDialog::keyPressEvent(event);
  switch (event->key()) {
    case Qt::Key_Escape: return EscapePressed();
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Multi-line editors keep Enter for new lines.
      if (qobject_cast<QPlainTextEdit*>(QApplication::focusWidget())) return QDialog::keyPressEvent(event);
      return EnterPressed();
    default: QDialog::keyPressEvent(event);
  }
}

void TDialogForm::closeEvent(QCloseEvent* event) {
  // The close is refused so that HideDialog's full sequence runs instead of a plain close.
  event->ignore();
  HideDialog();
}

// QDialog's own Escape handling (when dfHandleKeys is off) also goes through HideDialog, without
// acceptance.
void TDialogForm::reject() { HideDialog(); }

TParamsForm::TParamsForm(QWidget* parent) : TDialogForm(parent) {}

TParamsForm::~TParamsForm() { SaveParams(); }

// By default every control's value is stored; subclasses can narrow this.
bool TParamsForm::PersistControl(const QWidget&) const { return true; }

void TParamsForm::LoadParams() {
  // A remember value of 0 turns off loading, capturing, restoring and saving alike.
  if (remember == 0) return;
  if (const auto& load = DialogParamsStorage().load) stream = load(objectName().toStdString());
  // Without a stored stream, the current values are captured as the state that a later cancel
  // returns to.
  if (stream) return RestoreParams();
  CaptureParams();
  ParamsLoaded();
}

void TParamsForm::CaptureParams() {
  if (remember == 0) return;
  // The stream is allocated on first capture, and each capture overwrites it from the start.
  if (!stream) stream = std::make_unique<TArrayStream>();
  stream->Seek(0);
  // Position, then controls, then custom data, the same order RestoreParams reads in.
  if (remember & rmPosition) {
    stream->WriteInt(pos().x());
    stream->WriteInt(pos().y());
  }
  const auto stored = [this](const QWidget& control) { return PersistControl(control); };
  if ((remember & rmControls) && !WriteControlValues(*this, *stream, stored))
    return void(Message(Text(txStreamError), mkInformation));
  if (remember & rmCustom) SaveCustomParams(*stream);
}

void TParamsForm::RestoreParams() {
  if (remember == 0 || !stream) return;
  stream->Seek(0);
  // The earlier dfUpdating value is put back at the end, so a restore nested inside another update
  // leaves that flag on.
  const bool updating = HasFlag(dfUpdating);
  SetFlag(dfUpdating, true);
  if (remember & rmPosition) {
    const int left = stream->ReadInt(x()), top = stream->ReadInt(y());
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->size() - size() : QSize();
    // Clamped to the screen. A 400x300 dialog on a 1920x1080 screen may sit at x 0 to 1520, so a
    // saved x of 1700 becomes 1520.
    move(std::clamp(left, 0, std::max(room.width(), 0)), std::clamp(top, 0, std::max(room.height(), 0)));
  }
  const auto stored = [this](const QWidget& control) { return PersistControl(control); };
  // Custom data follows the controls in the stream, so it is read only when they were read without
  // error.
  const bool read = !(remember & rmControls) || ReadControlValues(*this, *stream, stored);
  if (!read) Message(Text(txStreamError), mkInformation);
  if (read && (remember & rmCustom)) LoadCustomParams(*stream);
  SetFlag(dfUpdating, updating);
  ParamsLoaded();
}

void TParamsForm::SaveParams() {
  const auto& save = DialogParamsStorage().save;
  // Skipped when nothing is remembered, nothing was captured or no save callback exists.
  if (remember != 0 && stream && save) save(objectName().toStdString(), *stream);
}

void TParamsForm::AfterHideDialog() {
  // An accepted session becomes the stored state; any other end puts the controls back to the last
  // captured state.
  if (HasFlag(dfAccepted))
    CaptureParams();
  else
    RestoreParams();
  TDialogForm::AfterHideDialog();
}
