/*
 * Drives the editor's main window with seeded random input, namely keys, wheel turns, mouse drags
 * on the active view, menu entries, page-bar clicks and control changes, and it answers the
 * dialogs, pop-up menus and message boxes that appear. Step picks one action, or works a shown
 * dialog three times in four. Settle then lets events run, and KeepSmall closes pages that are too
 * large or too many. Watch reschedules itself every few milliseconds, so it reaches modal windows
 * and pop-ups whose nested event loops hold up Step. Each action goes through Note into the crash
 * note and a short list of recent lines that Recent prints.
 */
#include "RandomInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "CrashNote.h"
#include "dialogs/DlgCustom.h"
#include "dialogs/DlgSizeFields.h"
#include "editor/MainMenu.h"
#include "editor/PageBar.h"
#include "widgets/PositionControl.h"
#include "widgets/Slider.h"

namespace {

constexpr int WatchInterval = 2;       // milliseconds
constexpr int MaxPixels = 100000;      // pages larger than this are closed: every filter stays quick
// KeepSmall closes pages from the front of the list until no more than this many remain.
constexpr int MaxPages = 6;
constexpr int MaxTimesWorked = 60;     // actions on one modal window before it is closed by force
constexpr std::size_t RecentCount = 12;

// Indexed by tool kind in MouseOnView and in the trace, so the order must follow the tool kinds'
// values.
const char* const ToolNames[] = {"none", "selection", "scroll", "line", "brush", "clone"};

// Texts that ChangeValue puts into any editable plain-text editor.
const char* const Scripts[] = {"negative", "flip horizontal\nluminosity 20", "grey",
                               "fill.color=none\npen.color=0000FF\nrectangle=2,2,20,20"};

// The widget's own class, also for those without a meta-object of their own.
std::string Name(const QWidget* widget) {
  if (!widget) return "nothing";
  int status = 0;
  // When demangling fails, the meta-object's class name is used instead; std::free accepts the
  // null result in that case.
  char* name = abi::__cxa_demangle(typeid(*widget).name(), nullptr, nullptr, &status);
  const std::string result = status == 0 ? name : widget->metaObject()->className();
  std::free(name);
  return result;
}

std::string Text(const QString& text) { return text.toStdString(); }

std::string KeysText(Qt::KeyboardModifiers keys) {
  std::string text;
  if (keys & Qt::ShiftModifier) text += "Shift+";
  if (keys & Qt::ControlModifier) text += "Ctrl+";
  return text;
}

std::string ButtonText(Qt::MouseButton button) {
  // Any button other than left and right is reported as middle.
  return button == Qt::LeftButton ? "left" : button == Qt::RightButton ? "right" : "middle";
}

std::string PointText(QPoint p) { return "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")"; }

// The parameter windows, file dialogs and script windows shown, modal or not.
std::vector<QWidget*> ShownDialogs() {
  // Only visible top-level QDialogs count; a QFileDialog is one, and that is how WorkDialog
  // receives it.
  std::vector<QWidget*> dialogs;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && qobject_cast<QDialog*>(widget)) dialogs.push_back(widget);
  return dialogs;
}

// The visible, enabled widgets of root's own window (not of the windows it owns).
template <class Keep>
std::vector<QWidget*> ControlsOf(QWidget& root, Keep keep) {
  std::vector<QWidget*> controls;
  // findChildren also returns widgets inside owned windows; the window() test drops them, so the
  // main window's turn never picks a dialog's control.
  for (QWidget* widget : root.findChildren<QWidget*>())
    if (widget->window() == root.window() && widget->isVisible() && widget->isEnabled() && keep(widget))
      controls.push_back(widget);
  return controls;
}

bool IsInput(const QWidget* w) {
  // A plain-text editor counts only when it is writable; the others count by Qt class, and the two
  // project widgets by their C++ type.
  if (const auto* editor = qobject_cast<const QPlainTextEdit*>(w)) return !editor->isReadOnly();
  return w->inherits("QAbstractSpinBox") || w->inherits("QAbstractButton") || w->inherits("QComboBox") ||
         w->inherits("QListWidget") || dynamic_cast<const THighlightedGraphic*>(w) ||
         dynamic_cast<const TPositionControl*>(w);
}

// Every action of a pop-up menu and its submenus that can be chosen.
void CollectActions(const QMenu& menu, std::vector<QAction*>& actions) {
  // Submenus are walked instead of being added, so only leaf actions are returned; hidden,
  // disabled and separator entries are skipped at every level, which prunes a whole disabled
  // submenu.
  for (QAction* action : menu.actions()) {
    if (!action->isVisible() || !action->isEnabled() || action->isSeparator()) continue;
    if (action->menu())
      CollectActions(*action->menu(), actions);
    else
      actions.push_back(action);
  }
}

}  // namespace

TRandomInput::TRandomInput(TFrmMain& form, std::string folder, std::uint64_t seed)
    : form(form), folder(std::move(folder)), random(seed) {
  // Tracing is on when the variable is set, is not empty and does not start with '0'.
  const char* traceVariable = std::getenv("QM_RANDOM_TRACE");
  trace = traceVariable && *traceVariable && *traceVariable != '0';
  // The watch starts at once, so modal windows opened by the very first step are handled.
  Watch();
}

TRandomInput::~TRandomInput() = default;

bool TRandomInput::DialogShown() {
  // Also true for a modal widget or pop-up that is not a QDialog, such as a menu.
  return !ShownDialogs().empty() || QApplication::activeModalWidget() || QApplication::activePopupWidget();
}

void TRandomInput::Note(const std::string& action) {
  // The step number lets a crash note or trace line be matched to the step that wrote it.
  const std::string line = std::to_string(step) + ": " + action;
  if (trace) std::cerr << line << std::endl;
  AddCrashNoteLine(line);
  recent.push_back(line);
  // The oldest line is dropped, so Recent shows at most the last 12 lines.
  if (recent.size() > RecentCount) recent.pop_front();
}

std::string TRandomInput::Recent() const {
  std::string text;
  for (const std::string& line : recent) text += "  " + line + "\n";
  return text;
}

void TRandomInput::Step() {
  ++step;
  const std::vector<QWidget*> dialogs = ShownDialogs();
  if (!dialogs.empty() && Chance(0.75)) {
    WorkDialog(*OneOf(dialogs));
  } else {
    // Ten equal slots weight the actions: keys 2, wheel 1, mouse on the view 3, menu 2, page bar
    // 1, window controls 1.
    switch (Pick(10)) {
      case 0:
      case 1: Key(); break;
      case 2: Wheel(); break;
      case 3:
      case 4:
      case 5: MouseOnView(); break;
      case 6:
      case 7: MenuEntry(); break;
      case 8: PageBar(); break;
      default: WindowControl(); break;
    }
  }
  Settle();
}

TModalResult TRandomInput::Answer(const std::string& text, int kind) {
  // forcedAnswer overrides the random choice while KeepSmall closes pages; mrNone means the answer
  // is chosen by kind.
  TModalResult answer = TModalResult(forcedAnswer);
  if (answer == mrNone) {
    switch (kind) {
      case mkYesNo: answer = Chance(0.5) ? mrYes : mrNo; break;
      case mkYesCancel: answer = Chance(0.5) ? mrYes : mrCancel; break;
      // A three-way question picks each answer with equal chance; any other kind gets Ok.
      case mkYesNoCancel: answer = std::array{mrYes, mrNo, mrCancel}[std::size_t(Pick(3))]; break;
      default: answer = mrOk; break;
    }
  }
  // Indexed by the TModalResult value, so this order must match the enum from mrNone to mrNo. Only
  // 60 characters of the text are logged.
  const char* const names[] = {"none", "Ok", "Cancel", "Yes", "No"};
  Note("message \"" + text.substr(0, 60) + "\" answered " + names[answer]);
  return answer;
}

Qt::KeyboardModifiers TRandomInput::RandomModifiers() {
  // No modifier is listed twice, so it comes two times in five; Shift, Ctrl and both come one time
  // in five each.
  const Qt::KeyboardModifiers choices[] = {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                           Qt::ShiftModifier | Qt::ControlModifier};
  return choices[Pick(5)];
}

// Mostly on the picture, at times beside it in the view.
QPoint TRandomInput::RandomPointOnView() {
  TFrameImageBox& view = *form.ActiveView();
  // Sizes are at least 1, so Pick always gets a positive range, even for a view that has not been
  // laid out.
  const int width = std::max(1, view.width()), height = std::max(1, view.height());
  const THdrImage* image = view.Image();
  if (!image || image->IsEmpty() || Chance(0.15)) return {Pick(width), Pick(height)};
  const int w = image->Width(), h = image->Height();
  // The image point may lie up to an eighth beyond each edge. For a 400 by 300 picture, x runs
  // from -50 to 450 and y from -37 to 337. The point is then mapped to the screen and clamped into
  // the view.
  const QPoint at = view.ImageToScreen({Between(-w / 8, w + w / 8), Between(-h / 8, h + h / 8)});
  return {std::clamp(at.x(), 0, width - 1), std::clamp(at.y(), 0, height - 1)};
}

std::string TRandomInput::RandomFile() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  // Sorted so the same seed picks the same file whatever order the directory lists them in; an
  // empty folder yields the folder path itself.
  std::sort(files.begin(), files.end());
  return files.empty() ? folder : files[std::size_t(Pick(int(files.size())))];
}

// Letters, browsing and arrow keys, Escape and the Ctrl shortcuts, sent where the focus is: on
// the view or on another control, with the mouse over the view or elsewhere.
void TRandomInput::Key() {
  static const std::string letters = "oOsSuUxXabcdeABCDE0=+-/*zZfgknqrtvwy ";
  static const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right,  Qt::Key_Up,       Qt::Key_Down,
                                  Qt::Key_Home, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End,
                                  Qt::Key_Escape, Qt::Key_Return, Qt::Key_Delete, Qt::Key_Tab};
  static const Qt::Key shortcuts[] = {Qt::Key_O, Qt::Key_N, Qt::Key_S,    Qt::Key_W,     Qt::Key_Q,
                                      Qt::Key_Z, Qt::Key_Y, Qt::Key_A,    Qt::Key_0,     Qt::Key_1,
                                      Qt::Key_Plus, Qt::Key_Equal, Qt::Key_Minus, Qt::Key_C, Qt::Key_V};
  TFrameImageBox* view = form.ActiveView();
  // Six times in ten the view gets focus; otherwise any focusable control of the main window does,
  // and failing both, the window itself.
  QWidget* target = view && Chance(0.6) ? view : OneOf(ControlsOf(form, [](QWidget* w) {
    return w->focusPolicy() != Qt::NoFocus;
  }));
  if (!target) target = &form;
  // Activation arrives as an event: waited for, so that one seed always gives one focus.
  target->activateWindow();
  target->setFocus();
  QCoreApplication::processEvents();
  // The pointer goes over the view or the window independently of where the focus went.
  QTest::mouseMove(view && Chance(0.5) ? static_cast<QWidget*>(view) : &form);
  // Keys go to whatever actually took focus, which may not be target, and to target when nothing
  // has focus.
  QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : target;
  const std::string where = " on " + Name(receiver);
  // Half the keys are single letters, a quarter are moves with random modifiers and a quarter are
  // Ctrl shortcuts, with Shift added three times in ten.
  switch (Pick(4)) {
    case 0:
    case 1: {
      const char letter = letters[std::size_t(Pick(int(letters.size())))];
      Note(std::string("key '") + letter + "'" + where);
      QTest::keyClick(receiver, letter);
      break;
    }
    case 2: {
      const Qt::Key key = moves[Pick(int(std::size(moves)))];
      const Qt::KeyboardModifiers keys = RandomModifiers();
      Note("key " + KeysText(keys) + Text(QKeySequence(key).toString()) + where);
      QTest::keyClick(receiver, key, keys);
      break;
    }
    default: {
      const Qt::Key key = shortcuts[Pick(int(std::size(shortcuts)))];
      const Qt::KeyboardModifiers keys = Qt::ControlModifier | (Chance(0.3) ? Qt::ShiftModifier : Qt::NoModifier);
      Note("key " + KeysText(keys) + Text(QKeySequence(key).toString()) + where);
      QTest::keyClick(receiver, key, keys);
      break;
    }
  }
}

void TRandomInput::Wheel() {
  TFrameImageBox* view = form.ActiveView();
  if (!view) return Note("wheel: no view");
  const QPoint at = RandomPointOnView();
  const int turn = Chance(0.5) ? 120 : -120;
  const Qt::KeyboardModifiers keys = Chance(0.4) ? Qt::ControlModifier : Qt::NoModifier;
  Note("wheel " + KeysText(keys) + std::to_string(turn) + " at " + PointText(at));
  // Sent straight to the view with view coordinates, so it reaches the view whatever lies under
  // the pointer.
  QWheelEvent wheel(at, view->mapToGlobal(at), {}, {0, turn}, Qt::NoButton, keys, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &wheel);
}

// A click, double click or drag with the view's tool (at times another one first), any button,
// at times with Shift or Ctrl, Escape or a wheel turn while the button is held.
void TRandomInput::MouseOnView() {
  if (!form.ActiveView()) return Note("mouse: no view");
  // Tools are switched through the menu, and only while the menu is enabled; the click may leave
  // no active view, which is checked right after.
  if (Chance(0.2) && form.Menu().isEnabled()) {
    const int kind = Between(tkSelection, tkClone);
    Note(std::string("tool ") + ToolNames[kind]);
    form.Menu().Click(form.Menu().toolEntries[kind]);
    if (!form.ActiveView()) return;
  }
  TFrameImageBox* view = form.ActiveView();
  // Left three times in five, right and middle once each.
  const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
  const Qt::MouseButton button = buttons[Pick(5)];
  const Qt::KeyboardModifiers keys = RandomModifiers();
  const QPoint from = RandomPointOnView();
  const std::string what = ButtonText(button) + " " + KeysText(keys) + "with " + ToolNames[view->ToolKind()];
  if (Chance(0.05)) {
    Note("double click " + what + " at " + PointText(from));
    QTest::mouseDClick(view, button, keys, from);
    return LetGo(view, button, keys, from);  // the test library keeps a double click's button held
  }
  // Zero to six moves; with zero, the drag is a plain press and release at the starting point.
  const int moves = Pick(7);
  Note("drag " + what + " from " + PointText(from) + " through " + std::to_string(moves) + " moves");
  QTest::mouseMove(view, from);
  QTest::mousePress(view, button, keys, from);
  QPoint at = from;
  // Moving stops as soon as the active view is a different one.
  for (int i = 0; i < moves && form.ActiveView() == view; ++i) {
    at = RandomPointOnView();
    QTest::mouseMove(view, at);
    if (Chance(0.04)) {
      Note("  Escape while held");
      QTest::keyClick(view, Qt::Key_Escape);
    }
  }
  Note("  released at " + PointText(at));
  LetGo(view, button, keys, at);
}

// Always lets go, on the window when the view went: the test library would otherwise keep the
// button held for every later input, and for the tests that run after this one.
void TRandomInput::LetGo(QWidget* view, Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint at) {
  if (form.ActiveView() == view)
    QTest::mouseRelease(view, button, keys, at);
  else
    QTest::mouseRelease(&form, button, keys, QPoint(1, 1));
}

// Any entry of any header, as a click on it runs it (a disabled one does nothing).
void TRandomInput::MenuEntry() {
  TMainMenu& menu = form.Menu();
  // Entries are gathered from every header, enabled or not, so the pick does not depend on the
  // menu's state; a disabled entry is only logged as off.
  std::vector<int> entries;
  for (int header : menu.Headers())
    for (int entry : menu.Entries(header))
      if (!menu.IsSeparator(entry)) entries.push_back(entry);
  // Needs at least one entry that is not a separator.
  const int entry = entries[std::size_t(Pick(int(entries.size())))];
  const bool live = menu.isEnabled() && menu.IsEnabled(entry);
  Note("menu " + Text(menu.Caption(menu.GroupOf(entry))) + " > " + Text(menu.Caption(entry)) + (live ? "" : " (off)"));
  // When the whole menu is disabled, no click is sent.
  if (menu.isEnabled()) menu.Click(entry);
}

// A tab clicked with or without Ctrl, its close button, the add button, the bar's pop-up menu,
// or a page activated as the window does it.
void TRandomInput::PageBar() {
  auto* bar = form.findChild<TFramePageBar*>();
  const std::vector<TFramePageBar::TTab> tabs = bar->Tabs();
  // Of the 20 values, 0 adds, 1 closes, 2 opens the pop-up, 3 to 8 activate directly and 9 to 19
  // click the tab. An empty bar always adds, and a disabled bar turns direct activation into a
  // click.
  const int choice = Pick(20);  // closing seldom, so that histories grow long
  if (tabs.empty() || choice == 0) {
    const Qt::KeyboardModifiers keys = Chance(0.5) ? Qt::ControlModifier : Qt::NoModifier;
    Note("page bar: add button " + KeysText(keys));
    return QTest::mouseClick(bar, Qt::LeftButton, keys, bar->AddButton().center());
  }
  const TFramePageBar::TTab& tab = tabs[std::size_t(Pick(int(tabs.size())))];
  const std::string page = " of \"" + tab.page->Caption() + "\"";
  if (choice == 1) {
    Note("page bar: close button" + page);
    return QTest::mouseClick(bar, Qt::LeftButton, {}, tab.close.center());
  }
  if (choice == 2) {
    Note("page bar: pop-up menu");
    QContextMenuEvent menu(QContextMenuEvent::Mouse, tab.tab.center(), bar->mapToGlobal(tab.tab.center()));
    // void() turns the bool from sendEvent into this function's return type.
    return void(QApplication::sendEvent(bar, &menu));
  }
  if (choice <= 8 && bar->isEnabled()) {
    Note("activate page" + page);
    return form.Pages().ActivatePage(tab.page);
  }
  const Qt::KeyboardModifiers keys = Chance(0.35) ? Qt::ControlModifier : Qt::NoModifier;
  Note("page bar: tab " + KeysText(keys) + page);
  QTest::mouseClick(bar, Qt::LeftButton, keys, tab.tab.center());
}

// The tool options, colour buttons, linked buttons and quick sliders of the window.
void TRandomInput::WindowControl() { ChangeControl(form); }

void TRandomInput::ChangeControl(QWidget& root) {
  QWidget* control = OneOf(ControlsOf(root, IsInput));
  if (!control) return Note("no control in " + Name(&root));
  ChangeValue(*control);
}

void TRandomInput::ChangeValue(QWidget& control) {
  const std::string name = Name(&control) + " \"" + Text(control.objectName()) + "\"";
  // Three equal choices: the minimum, up to five steps either way from the current value, or a
  // point at most 200 above the minimum. setValue clamps anything outside the range.
  if (auto* spin = qobject_cast<QSpinBox*>(&control)) {
    const int value = std::array{spin->minimum(), spin->value() + Between(-5, 5) * spin->singleStep(),
                                 spin->minimum() + Between(0, std::min(spin->maximum() - spin->minimum(), 200))}[Pick(3)];
    Note(name + " = " + std::to_string(value));
    return spin->setValue(value);
  }
  if (auto* spin = qobject_cast<QDoubleSpinBox*>(&control)) {
    // The random span is capped at 200 steps and taken in thousandths. With a range of 0 to 1000
    // and a step of 0.5, the span is 100.
    const double span = std::min(spin->maximum() - spin->minimum(), 200 * spin->singleStep());
    const double value = std::array{spin->minimum(), spin->value() + Between(-5, 5) * spin->singleStep(),
                                    spin->minimum() + span * Between(0, 1000) / 1000}[Pick(3)];
    Note(name + " = " + std::to_string(value));
    return spin->setValue(value);
  }
  // An empty combo box or list falls through to the click at the end.
  if (auto* combo = qobject_cast<QComboBox*>(&control); combo && combo->count() > 0) {
    const int index = Pick(combo->count());
    Note(name + " item " + std::to_string(index));
    return combo->setCurrentIndex(index);
  }
  if (auto* list = qobject_cast<QListWidget*>(&control); list && list->count() > 0) {
    const int row = Pick(list->count());
    Note(name + " row " + std::to_string(row));
    return list->setCurrentRow(row);
  }
  if (auto* editor = qobject_cast<QPlainTextEdit*>(&control)) {
    const char* script = Scripts[Pick(int(std::size(Scripts)))];
    Note(name + " script \"" + script + "\"");
    return editor->setPlainText(script);
  }
  if (auto* slider = dynamic_cast<TSlider*>(&control); slider && slider->ThumbCount() > 0) {
    const int thumb = Pick(slider->ThumbCount()), value = Between(slider->Minimum(), slider->Maximum());
    Note(name + " thumb " + std::to_string(thumb) + " = " + std::to_string(value));
    return slider->SetValue(thumb, value);
  }
  // Any other control, buttons included, gets a left click at a random point inside it.
  const QPoint at(Pick(std::max(1, control.width())), Pick(std::max(1, control.height())));
  Note("click " + name + " at " + PointText(at));
  QTest::mouseClick(&control, Qt::LeftButton, {}, at);
}

// Controls changed, keys typed, and now and then the window confirmed or cancelled.
void TRandomInput::WorkDialog(QWidget& dialog) {
  // File dialogs always get a name or Cancel, never random changes or keys.
  if (auto* files = qobject_cast<QFileDialog*>(&dialog)) return AnswerFileDialog(*files);
  // Six in ten change a control, two type a key and two finish the dialog.
  const int choice = Pick(10);
  if (choice < 6) return ChangeControl(dialog);
  if (choice < 8) return TypeInDialog(dialog);
  FinishDialog(dialog);
}

void TRandomInput::TypeInDialog(QWidget& dialog) {
  static const Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_Space,
                                 Qt::Key_Return, Qt::Key_Escape, Qt::Key_5, Qt::Key_Backspace};
  dialog.activateWindow();
  QCoreApplication::processEvents();
  QWidget* focus = QApplication::focusWidget();
  // Keys go to the focus only when it lies in this dialog; otherwise they go to the dialog itself.
  QWidget* receiver = focus && focus->window() == &dialog ? focus : &dialog;
  const Qt::Key key = keys[Pick(int(std::size(keys)))];
  Note("key " + Text(QKeySequence(key).toString()) + " in " + Name(&dialog) + " on " + Name(receiver));
  QTest::keyClick(receiver, key);
}

// "Ok" (unless the new size is more than a quick run wants), "Cancel" or Escape.
void TRandomInput::FinishDialog(QWidget& dialog) {
  auto* custom = qobject_cast<TFrmCustomDlg*>(&dialog);
  const auto* size = dynamic_cast<const TFrmSizeDlg*>(&dialog);
  // The product is taken in 64 bits. For example, 400 by 300 gives 120000, which is above
  // MaxPixels and blocks Ok.
  const bool tooLarge = size && std::int64_t(size->NewWidth()) * size->NewHeight() > MaxPixels;
  const std::string name = Name(&dialog);
  switch (Pick(3)) {
    case 0:
      if (!tooLarge) {
        Note("Ok in " + name);
        // A custom dialog is finished through its own button, so the button's click handling runs;
        // other dialogs are accepted directly.
        if (!custom) return static_cast<QDialog&>(dialog).accept();
        return QTest::mouseClick(custom->OkButton(), Qt::LeftButton);
      }
      // A size that is too large turns Ok into Cancel, which makes Cancel two times in three.
      [[fallthrough]];
    case 1:
      Note("Cancel in " + name);
      if (!custom || !custom->CancelButton()) return static_cast<QDialog&>(dialog).reject();
      return QTest::mouseClick(custom->CancelButton(), Qt::LeftButton);
    default: Note("Escape in " + name); return QTest::keyClick(&dialog, Qt::Key_Escape);
  }
}

// A picture of the folder to open, a new or existing name there (in any format offered) to
// save as, or Cancel.
void TRandomInput::AnswerFileDialog(QFileDialog& dialog) {
  if (Chance(0.2)) {
    Note("file dialog: Cancel");
    return dialog.reject();
  }
  std::string name;
  if (dialog.acceptMode() == QFileDialog::AcceptSave) {
    const QStringList filters = dialog.nameFilters();
    // Six times in ten the offered format is changed before the name is set; some names carry an
    // extension and some have none.
    if (!filters.isEmpty() && Chance(0.6)) dialog.selectNameFilter(filters[Pick(int(filters.size()))]);
    const char* const names[] = {"saved-a", "saved-b", "saved-c.png", "saved-d.jpg", "a.png"};
    name = folder + "/" + names[Pick(int(std::size(names)))];
  } else {
    name = RandomFile();
  }
  Note("file dialog: " + name + " as " + Text(dialog.selectedNameFilter()));
  dialog.selectFile(QString::fromStdString(name));
  static_cast<QDialog&>(dialog).accept();
}

void TRandomInput::ChooseFromPopup(QMenu& menu) {
  std::vector<QAction*> actions;
  CollectActions(menu, actions);
  // Empty menus, and three in ten of the others, are closed without a choice.
  if (actions.empty() || Chance(0.3)) {
    Note("pop-up menu closed");
    menu.close();
    return;
  }
  QAction* action = OneOf(actions);
  Note("pop-up menu: " + Text(action->text()));
  menu.close();
  action->trigger();
}

void TRandomInput::Watch() {
  // The next look first: what follows may run a nested event loop that needs it.
  QTimer::singleShot(WatchInterval, &timers, [this] { Watch(); });
  QWidget* target = QApplication::activePopupWidget();
  if (!target) target = QApplication::activeModalWidget();
  // worked holds the windows being handled further up the call stack, so a nested loop started by
  // working a window does not work that same window again.
  if (!target || !target->isVisible() || std::find(worked.begin(), worked.end(), target) != worked.end()) return;
  // Counts consecutive looks at the same window; after more than 60, that window is closed.
  timesWorked = target == lastWorked ? timesWorked + 1 : 0;
  lastWorked = target;
  worked.emplace_back(target);
  if (timesWorked > MaxTimesWorked) {
    Note("closed by force: " + Name(target));
    target->close();
  } else if (auto* menu = qobject_cast<QMenu*>(target)) {
    ChooseFromPopup(*menu);
  } else if (target->windowType() == Qt::Popup) {
    Note("pop-up closed: " + Name(target));
    target->close();
  } else {
    WorkDialog(*target);
  }
  worked.pop_back();
}

void TRandomInput::Settle() {
  // Three passes let events posted by earlier handlers run, and deferred deletions are then
  // delivered explicitly.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A step may hide the main window; it is shown again so that later input has a target.
  if (!form.isVisible()) {
    Note("window shown again");
    form.show();
    QCoreApplication::processEvents();
  }
  KeepSmall();
}

void TRandomInput::KeepSmall() {
  // Nothing is closed while a dialog is shown or the window is busy.
  if (DialogShown() || form.BusyCount() > 0) return;
  forcedAnswer = mrNo;
  const std::vector<TImageFrameChild*> pages = form.Pages().Pages();
  for (TImageFrameChild* page : pages) {
    const THdrImage& image = page->Data().Image;
    // The page count is read again on each pass, so pages close from the front until at most
    // MaxPages remain, and a page above MaxPixels closes wherever it is.
    if (std::int64_t(image.Width()) * image.Height() <= MaxPixels && form.Pages().Pages().size() <= MaxPages) continue;
    Note("closing \"" + page->Caption() + "\" to keep the run quick");
    form.Actions().Close(page);
  }
  forcedAnswer = mrNone;
  // With no page left, three times in ten a file from the folder is opened, so later steps have a
  // picture.
  if (form.Pages().Pages().empty() && Chance(0.3)) {
    const std::string file = RandomFile();
    Note("open " + file);
    form.Actions().OpenImage(nullptr, file);
  }
}
