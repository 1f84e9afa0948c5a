/*
 * Builds and runs the message boxes behind the core's hook. KindOf maps a kind to its symbol,
 * buttons and escape answer, AddButton adds each button with its caption and role, and
 * ShowMessageBox runs the box modally and turns the clicked button back into a TModalResult.
 * InstallMessageBoxes sends the hook's calls there.
 */
#include "widgets/MessageBoxes.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <map>
#include <vector>

#include "widgets/BusyHook.h"
#include "widgets/MenuTxt.h"

namespace {

struct TBoxKind {
  QMessageBox::Icon icon;
  std::vector<TModalResult> buttons;
  TModalResult escape;
};

const TBoxKind& KindOf(int kind) {
  static const TBoxKind kinds[] = {
      {QMessageBox::Warning, {mrOk}, mrOk},
      {QMessageBox::Critical, {mrOk}, mrOk},
      {QMessageBox::Information, {mrOk}, mrOk},
      {QMessageBox::Question, {mrYes, mrNo}, mrNo},
      {QMessageBox::Question, {mrYes, mrCancel}, mrCancel},
      {QMessageBox::Question, {mrYes, mrNo, mrCancel}, mrCancel},
  };
  // The rows follow TMessageKind's values 0 to 5; any other kind is shown as an information box
  // with Ok.
  return kinds[kind >= mkWarning && kind <= mkYesNoCancel ? kind : mkInformation];
}

QPushButton* AddButton(QMessageBox& box, TModalResult result) {
  switch (result) {
    case mrYes: return box.addButton(Text(txYes), QMessageBox::YesRole);
    case mrNo: return box.addButton(Text(txNo), QMessageBox::NoRole);
    case mrCancel: return box.addButton(Text(txCancel), QMessageBox::RejectRole);
    default: return box.addButton(Text(txOk), QMessageBox::AcceptRole);
  }
}

}  // namespace

TModalResult ShowMessageBox(QWidget* parent, const std::string& caption, const std::string& text, int kind) {
  const TBoxKind& look = KindOf(kind);
  QMessageBox box(parent ? parent->window() : nullptr);
  // A title bar only, without its close or other buttons.
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  box.setIcon(look.icon);
  box.setWindowTitle(QString::fromStdString(caption));
  // The question mark stays on the line of its word when the text wraps.
  box.setText(QString::fromStdString(text)
                  .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                  .replace(QStringLiteral(" ?"), QStringLiteral("\u00a0?")));
  // Leads each added button back to its answer once exec returns.
  std::map<const QAbstractButton*, TModalResult> results;
  for (TModalResult result : look.buttons) {
    QPushButton* button = AddButton(box, result);
    results[button] = result;
    // The first listed button, Ok or Yes, is the default one.
    if (result == look.buttons.front()) box.setDefaultButton(button);
    if (result == look.escape) box.setEscapeButton(button);
  }
  const TBusyScope busy(bcMessageBox);
  box.exec();
  // A clicked button that is null or not in the map gives the escape answer.
  const auto clicked = results.find(box.clickedButton());
  return clicked == results.end() ? look.escape : clicked->second;
}

void InstallMessageBoxes(QWidget* mainWindow) {
  // The QPointer turns null once the main window is destroyed, and the boxes are then shown
  // without an owner.
  SetMessageBoxHook([window = QPointer<QWidget>(mainWindow)](const std::string& caption, const std::string& text, int kind) {
    return ShowMessageBox(window, caption, text, kind);
  });
}
