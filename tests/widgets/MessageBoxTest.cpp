/*
 * Drives ShowMessageBox and InstallMessageBoxes through real modal message boxes parented to a
 * shown main window. Before each call the fixture queues an answer with AnswerNextModal. When the
 * box opens, the answer records the icon, captions, default button, title, text, flags, centre and
 * the busy calls so far, then presses a button, types Escape or closes the box. The busy hook set
 * in SetUp logs every call, and TearDown clears both hooks so later tests start without them.
 */
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "WidgetTestKit.h"
#include "widgets/BusyHook.h"
#include "widgets/MessageBoxes.h"

namespace {

struct MessageBoxFixture : testing::Test {
  QWidget mainWindow;
  // Every busy-hook call in order, as code and whether it opens.
  std::vector<std::pair<int, bool>> busy;
  // What the box showed when it opened.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  QString defaultButton, title, text;
  Qt::WindowFlags flags;
  QPoint centre;
  // Snapshot of busy taken while the box is open.
  std::vector<std::pair<int, bool>> busyWhileOpen;

  void SetUp() override {
    mainWindow.setGeometry(100, 80, 600, 400);
    mainWindow.show();
    SetBusyHook([this](int code, bool opening) { busy.emplace_back(code, opening); });
  }
  void TearDown() override {
    SetBusyHook(nullptr);
    SetMessageBoxHook(nullptr);
  }
  // Answers the next box with answer after noting what it shows.
  void Answer(std::function<void(QMessageBox&)> answer) {
    // The answer is queued before ShowMessageBox, because that call returns only once the box is
    // answered.
    AnswerNextModal([this, answer](QWidget& window) {
      // A window that is not a QMessageBox makes this reference cast throw std::bad_cast.
      auto& box = dynamic_cast<QMessageBox&>(window);
      icon = box.icon();
      for (QAbstractButton* button : box.buttons()) buttons << button->text();
      defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
      title = box.windowTitle();
      text = box.text();
      flags = box.windowFlags();
      centre = box.frameGeometry().center();
      busyWhileOpen = busy;
      answer(box);
    });
  }
  // Builds an answer that clicks each button whose caption matches; if none matches, nothing is
  // pressed.
  static std::function<void(QMessageBox&)> Press(const QString& caption) {
    return [caption](QMessageBox& box) {
      for (QAbstractButton* button : box.buttons())
        if (button->text() == caption) QTest::mouseClick(button, Qt::LeftButton);
    };
  }
};

TEST_F(MessageBoxFixture, EachKindShowsItsSymbolAndOurButtonCaptions) {
  struct Case { int kind; QMessageBox::Icon icon; QStringList buttons; };
  const Case cases[] = {
      {mkWarning, QMessageBox::Warning, {"Ok"}},
      {mkError, QMessageBox::Critical, {"Ok"}},
      {mkInformation, QMessageBox::Information, {"Ok"}},
      {mkYesNo, QMessageBox::Question, {"Yes", "No"}},
      {mkYesCancel, QMessageBox::Question, {"Yes", "Cancel"}},
      {mkYesNoCancel, QMessageBox::Question, {"Yes", "No", "Cancel"}},
  };
  for (const Case& c : cases) {
    // buttons accumulates across boxes, so it is emptied before each case.
    buttons.clear();
    Answer(Press(c.buttons.front()));
    ShowMessageBox(&mainWindow, "Save image", "Save changes before continuing ?", c.kind);
    EXPECT_EQ(icon, c.icon) << c.kind;
    // Both lists are sorted, so only which captions appear is compared, not their order.
    QStringList sorted = buttons, expected = c.buttons;
    sorted.sort();
    expected.sort();
    EXPECT_EQ(sorted, expected) << c.kind;
    // The first caption listed in each case is the expected default button.
    EXPECT_EQ(defaultButton, c.buttons.front()) << c.kind;
  }
}

TEST_F(MessageBoxFixture, TheButtonPressedIsTheAnswer) {
  struct Case { int kind; const char* press; TModalResult result; };
  for (const Case& c : {Case{mkYesNoCancel, "Yes", mrYes}, {mkYesNoCancel, "No", mrNo}, {mkYesNoCancel, "Cancel", mrCancel},
                        {mkYesCancel, "Cancel", mrCancel}, {mkYesNo, "No", mrNo}, {mkError, "Ok", mrOk}}) {
    Answer(Press(c.press));
    EXPECT_EQ(ShowMessageBox(&mainWindow, "Save image", "?", c.kind), c.result) << c.kind << " " << c.press;
  }
}

TEST_F(MessageBoxFixture, EscapeAndClosingAnswerCancelWhereThereIsOne) {
  struct Case { int kind; TModalResult result; };
  // A box without Cancel answers both Escape and closing with No, or with Ok when Ok is its only
  // button.
  for (const Case& c : {Case{mkYesNoCancel, mrCancel}, {mkYesCancel, mrCancel}, {mkYesNo, mrNo}, {mkWarning, mrOk}}) {
    Answer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(ShowMessageBox(&mainWindow, "Save image", "?", c.kind), c.result) << "escape, kind " << c.kind;
    Answer([](QMessageBox& box) { box.close(); });
    EXPECT_EQ(ShowMessageBox(&mainWindow, "Save image", "?", c.kind), c.result) << "closed, kind " << c.kind;
  }
}

TEST_F(MessageBoxFixture, TheBoxIsCentredWithoutTitleBarButtonsInsideBusyCode5) {
  Answer(Press("Ok"));
  ShowMessageBox(&mainWindow, "Open image", "Image format not supported", mkWarning);
  EXPECT_EQ(title, "Open image");
  EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
  EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
  // The box centre may be off the window centre by at most 4 pixels in total.
  EXPECT_LE((centre - mainWindow.frameGeometry().center()).manhattanLength(), 4);
  // Busy code 5 opens before the box shows and closes after it, once each.
  EXPECT_EQ(busyWhileOpen, (std::vector<std::pair<int, bool>>{{5, true}}));
  EXPECT_EQ(busy, (std::vector<std::pair<int, bool>>{{5, true}, {5, false}}));
}

TEST_F(MessageBoxFixture, InstalledBoxesAnswerTheCoresMessagesWithTheProgramTitle) {
  InstallMessageBoxes(&mainWindow);
  Answer(Press("No"));
  EXPECT_EQ(Message("first line\rsecond line ?", mkYesNo), mrNo);
  EXPECT_EQ(title, "Quintavelio Mini");
  // The \r in the message becomes a line break in the box text.
  EXPECT_EQ(text.section('\n', 0, 0), "first line");
  EXPECT_EQ(text.section('\n', 1).simplified(), "second line ?");
}

}  // namespace
