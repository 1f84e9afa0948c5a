/*
 * The main editor window builds the tool bar, the page bar with its zoom buttons, the pages, the
 * scrolled side panel, the status bar and three pop-up menus, then wires the callbacks of pages
 * and views to the actions object. The constructor installs the window as host of dialogs, message
 * boxes, progress, busy and load-wait hooks and the tool factory, and the destructor clears those
 * hooks again. Busy work nests through two counters: BeginBusy/EndBusy count passes of work,
 * TakeLock/ReleaseLock count locks, and only the outermost pair locks the active view and disables
 * the bars. An application-wide event filter sends every key of this window through KeyPreview
 * before any widget sees it, and RefreshStatus takes flags that choose which panels, menus and
 * tool options are redrawn.
 */
#include "editor/MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "dialogs/DlgExtFilters.h"
#include "dialogs/DlgGeometry.h"
#include "dialogs/DlgPageInfo.h"
#include "dialogs/DlgScripts.h"
#include "dialogs/DlgMiscForms.h"
#include "dialogs/DlgStdFilters.h"
#include "editor/EditorTools.h"
#include "editor/MainMenu.h"
#include "editor/WindowPlacement.h"
#include "editor/PageBar.h"
#include "editor/SidePanel.h"
#include "editor/ToolBar.h"
#include "io/FileFormats.h"
#include "io/FolderBrowse.h"
#include "io/GuardedLoad.h"
#include "widgets/BusyHook.h"
#include "widgets/Buttons.h"
#include "widgets/DarkLook.h"
#include "widgets/MenuTxt.h"
#include "widgets/MessageBoxes.h"
#include "widgets/MessageHook.h"
#include "widgets/RawGraphic.h"
#include "widgets/SimpleText.h"
#include "widgets/SliderListBox.h"
#include "widgets/TextSlider.h"
#include "widgets/TextBar.h"
#include "widgets/VerticalScroller.h"

namespace {

// Indices of the status panels; BuildStatusBar adds panels in this order, so each index meets its
// own width in StatusWidths, for example spFile gets 400.
enum TStatusPanel : int { spState = 0, spImage, spZoom, spCursor, spFile };

constexpr int StatusWidths[] = {200, 180, 80, 150, 400};
// WaitForLoad compares the elapsed seconds against this, so a load that ends within its first
// second never names the file in the status bar.
constexpr int LoadingShownAfter = 1;  // seconds

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Reads the /proc/self/exe link of the running program; on any error the folder is returned as an
// empty string.
std::string ProgramFolder() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

// TRect keeps right and bottom one past the last pixel, so its Width and Height map straight onto
// QRect's width and height.
QRect ToQRect(const TRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// The layout without margins or spacing of its own.
template <class TLayout>
TLayout* Tight(TLayout* layout) {
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

}  // namespace

// The progress reporter gets four callbacks: start saves the state text, a step shows a percentage
// (40 gives the processing label with 40), the end restores the saved text, and the last one pumps
// events so the window keeps painting during long work.
TFrmMain::TFrmMain(const TSettings& settings, TSaveSettings save, std::vector<std::string> files)
    : actions(*this),
      scriptHost(*this),
      tools(settings.tools),
      defaultFolder(ProgramFolder()),
      startFiles(std::move(files)),
      saveSettings(std::move(save)),
      progress({[this] { readyText = statusBar->Text(spState); },
                [this](int percent) {
                  // repaint paints at once, since the event loop may not run again until the work
                  // ends.
                  statusBar->SetText(spState, Q(FormatValues(ValueLabel(Text(txProcessing), 1), {double(percent)})));
                  statusBar->repaint();
                },
                [this] { statusBar->SetText(spState, readyText); },
                [] { QCoreApplication::processEvents(); }}) {
  setWindowTitle(Text(txQuintavelioMini));
  setAcceptDrops(true);
  setMinimumSize(Scaled(600), Scaled(400));
  SetOpenFolder(settings.folderOpen);
  SetSaveFolder(settings.folderSave);
  BuildLayout();
  sidePanel->SetSections(settings.toolWindows);
  PlaceWindow(settings);
  InstallMessageBoxes(this);
  // Only lock codes up to lcModal lock the window; opening takes a lock and closing releases one,
  // and all other codes are ignored.
  SetBusyHook([this](TLockCode code, bool opening) {
    if (code <= lcModal) opening ? TakeLock(code) : ReleaseLock();
  });
  SetDialogHost(this);
  SetProgressReporter(&progress);
  SetLoadWaitHook([this](const std::string& fileName, double seconds) { return WaitForLoad(fileName, seconds); });
  THdrImageBox::SetToolFactory(MakeEditorTool);
  // Every event of every object now passes eventFilter, which drops at once anything not belonging
  // to this window.
  qApp->installEventFilter(this);
}

TFrmMain::~TFrmMain() {
  qApp->removeEventFilter(this);
  THdrImageBox::SetToolFactory(nullptr);
  SetLoadWaitHook(nullptr);
  SetProgressReporter(nullptr);
  SetBusyHook(nullptr);
  SetDialogHost(nullptr);
  SetMessageBoxHook(nullptr);
}

// The screen the stored placement lies on, else the primary one; the window with its frame
// never exceeds it, not even through its smallest size.
void TFrmMain::PlaceWindow(const TSettings& settings) {
  // The stored rectangle's centre chooses the screen; a rectangle lying on no screen falls back to
  // the primary one.
  const QScreen* screen = settings.position ? QGuiApplication::screenAt(ToQRect(*settings.position).center()) : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  // Until the platform window exists, frameGeometry equals geometry, and the frame margins
  // computed below would all be zero.
  winId();  // the platform window, which knows the frame around the window
  const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                       frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
  // Without any screen a 1280 by 800 area is assumed; the frame is taken off so that the framed
  // window fits inside.
  const QRect area = (screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800)).marginsRemoved(frame);
  // QRect's right() is inclusive, so one is added: an area from 0 with right() 1919 gives a work
  // area ending at 1920.
  const TRect workArea{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  const TRect placed = settings.position ? FittedWindowRect(*settings.position, workArea) : DefaultWindowRect(workArea);
  // The minimum size set in the constructor shrinks to the area, so a small screen can still hold
  // the whole window.
  setMinimumSize(minimumSize().boundedTo(area.size()));
  setGeometry(ToQRect(placed));
  // Maximizing comes after setGeometry, so the normal geometry that CurrentSettings saves is the
  // fitted rectangle.
  if (settings.maximized) setWindowState(Qt::WindowMaximized);
}

// The menu must exist before the tool bar, the side panel, the zoom bar and the pop-ups, since all
// of them take their entries from it.
void TFrmMain::BuildLayout() {
  pages = new TFrameControl(this);
  pageBar = new TFramePageBar(*pages, this);
  menu = new TMainMenu(actions, IsImageLibraryLoaded(), this);
  toolBar = new TToolBar(*menu, tools, this);
  sidePanel = new TSidePanel(*menu, this);
  statusBar = new TTextBar(this);
  BuildStatusBar();
  ArrangeLayout();
  ConnectParts();
  BuildPopups();
}

// The page bar and the zoom bar over the pages, the side panel beside them, the tool bar above
// and the status bar below.
void TFrmMain::ArrangeLayout() {
  auto* pageRow = Tight(new QHBoxLayout);
  pageRow->addWidget(pageBar, 1);
  pageRow->addWidget(BuildZoomBar());
  auto* left = Tight(new QVBoxLayout);
  left->addLayout(pageRow);
  left->addWidget(pages, 1);
  auto* middle = Tight(new QHBoxLayout);
  middle->addLayout(left, 1);
  // The side panel scrolls vertically when the window is too low for it; DialogAnchor places
  // dialogs beside this scroller.
  sideScroller = new TVerticalScroller(sidePanel, this);
  middle->addWidget(sideScroller);
  auto* root = Tight(new QVBoxLayout(this));
  root->addWidget(toolBar);
  root->addLayout(middle, 1);
  root->addWidget(statusBar);
}

void TFrmMain::ConnectParts() {
  pages->OnPageActivated = [this](TImageFrameChild& page) { PageActivated(page); };
  pages->OnPageDeactivated = [this](TImageFrameChild&) { RefreshStatus(ufPageChange); };
  // A page closes only when the actions object allows losing its changes; any failure of the close
  // action is reported through RunSayingFailure.
  pages->OnCloseQuery = [this](TImageFrameChild& page) { return actions.AllowChanges(page); };
  pages->OnClose = [this](TImageFrameChild& page) { RunSayingFailure([&] { actions.Close(&page); }); };
  pages->OnPagesChanged = [this] { pageBar->update(); };
  // Ctrl on the add button makes a new image; without it an image is opened.
  pageBar->OnAdd = [this](bool ctrl) { RunSayingFailure([&] { ctrl ? actions.New() : actions.Open(false); }); };
  sidePanel->OnQuickAdjust = [this](const int values[4]) { RunSayingFailure([&] { actions.QuickAdjust(values); }); };
  sidePanel->OnMemoryClick = [this] { actions.Histories(); };
  sidePanel->Histogram().OnResized = [this] { ComputeHistogram(); };
  toolBar->OnOptionChanged = [this] { actions.ApplyToolOptions(); };
  toolBar->OnFieldLeft = [this] {
    // Leaving a tool bar field gives the focus back to the active view, so letter keys reach it
    // again.
    if (TFrameImageBox* view = ActiveView()) view->setFocus();
  };
}

QWidget* TFrmMain::BuildZoomBar() {
  auto* bar = new TCustomMultiPanels(this);
  bar->setFixedSize(Scaled(5 * 26 + 6), Scaled(25));
  bar->SetMargin(Scaled(2));
  bar->SetSpacing(Scaled(1));
  const std::pair<const char*, int> buttons[] = {{"-", menu->zoomOut},    {"+", menu->zoomIn},
                                                 {"0", menu->zoomAuto},   {"=", menu->originalSize},
                                                 {"Sy", menu->synchronize}};
  for (const auto& [text, entry] : buttons) {
    auto* button = new TRectButton(text, bar);
    button->setFixedWidth(Scaled(26));
    // Each button is tied to a menu entry, so it runs that entry's command.
    menu->LinkButton(entry, button);
  }
  return bar;
}

void TFrmMain::BuildStatusBar() {
  statusBar->setFixedHeight(Scaled(26));
  for (int width : StatusWidths) statusBar->AddPanel(Scaled(width));
  // The image, zoom and cursor panels centre their text; state and file keep the default
  // alignment.
  for (int panel : {spImage, spZoom, spCursor}) statusBar->SetAlignment(panel, taCenter);
}

void TFrmMain::BuildPopups() {
  menu->FillPopup(pagePopup, {menu->open, menu->newImage});
  pagePopup.addSeparator();
  menu->FillPopup(pagePopup, {menu->closeAll});
  pagePopup.addSeparator();
  menu->FillPopup(pagePopup, {menu->exit});
  menu->FillPopup(imagePopup, {menu->save, menu->saveAs, menu->close});
  imagePopup.addSeparator();
  menu->FillPopup(imagePopup, {menu->undo, menu->redo});
  imagePopup.addSeparator();
  menu->FillPopup(imagePopup, {menu->copy, menu->paste});
  menu->FillPopup(selectionPopup, {menu->invert, menu->preserveAspect, menu->showControlPoints});
  selectionPopup.addSeparator();
  menu->FillPopup(selectionPopup, {menu->shapeEntry});
  selectionPopup.addSeparator();
  menu->FillPopup(selectionPopup, {menu->transform, menu->crop, menu->strokeAndFill});
  selectionPopup.addSeparator();
  menu->FillPopup(selectionPopup, {menu->showSelection});
  // The page area and the page bar both open the page pop-up at the clicked point, mapped to
  // screen coordinates.
  for (QWidget* target : std::initializer_list<QWidget*>{pages, pageBar}) {
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(target, &QWidget::customContextMenuRequested, this,
            [this, target](const QPoint& at) { pagePopup.exec(target->mapToGlobal(at)); });
  }
}

TSliderListBox& TFrmMain::QuickSliders() const { return sidePanel->QuickSliders(); }

// One dialog per command is made on first use and kept for the window's life; the factories are
// tried in order and the first one that makes a dialog wins. If none does, the empty entry stays
// and the next call tries them all again.
TFrmCustomDlg* TFrmMain::Dialog(int command) {
  std::unique_ptr<TFrmCustomDlg>& dialog = dialogs[command];
  if (!dialog) dialog = MakeStdFilterDialog(TTextId(command));
  if (!dialog) dialog = MakeExtFilterDialog(TTextId(command));
  if (!dialog) dialog = MakeMiscFilterDialog(TTextId(command));
  if (!dialog) dialog = MakeGeometryDialog(TTextId(command));
  if (!dialog) dialog = MakePageInfoDialog(TTextId(command));
  if (!dialog) dialog = MakeScriptDialog(TTextId(command));
  return dialog.get();
}

// Null both when the command has no dialog and when its dialog is not a filter dialog.
TFrmCustomFilter* TFrmMain::FilterDialog(int command) { return dynamic_cast<TFrmCustomFilter*>(Dialog(command)); }

TFrameImageBox* TFrmMain::ActiveView() const { return ActivePage() ? &ActivePage()->View() : nullptr; }

// A page holding an empty image counts as having no image, so ActiveImage, WorkRect and
// ActivePageData then give null or an empty rectangle.
bool TFrmMain::HasImage() const { return ActivePage() && !ActivePage()->Data().Image.IsEmpty(); }

THdrImage* TFrmMain::ActiveImage() const { return HasImage() ? &ActivePage()->Data().Image : nullptr; }

TRect TFrmMain::WorkRect() { return HasImage() ? ActiveView()->WorkRect() : TRect{}; }

TPageData* TFrmMain::ActivePageData() { return HasImage() ? &ActivePage()->Data() : nullptr; }

// Without a view or a mask the rectangle is cleared and an empty alpha returned, so callers treat
// the whole image as the work area.
THdrAlpha TFrmMain::SelectionMask(TRect& rect, bool opposite) {
  TFrameImageBox* view = ActiveView();
  if (!view || !view->HasMask()) {
    rect = {};
    return {};
  }
  return view->SelectionMask(rect, opposite);
}

void TFrmMain::RefreshAfterApply() {
  // Only the area saved by the current step is repainted, through RepaintStep.
  if (const TImageFrameChild* page = ActivePage()) RepaintStep(page->Data().UndoList.Current());
  ComputeHistogram();
  RefreshStatus(ufCommand | ufMemory);
}

void TFrmMain::RefreshAfterResize() {
  TImageFrameChild* page = ActivePage();
  if (!page) return;
  // The selection goes first: its coordinates belong to the old size and may lie outside the new
  // image.
  page->View().RemoveSelection();
  page->ImageChanged();
  page->View().InvalidateAll();
  ComputeHistogram();
  RefreshStatus(ufWholeImageCommand | ufMemory);
}

// Only a failed allocation becomes false; any other exception from NewPage passes on to the
// caller.
bool TFrmMain::AddImagePage(int width, int height, std::uint32_t colour, float resolution) {
  try {
    pages->NewPage(width, height, colour, resolution);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The page was activated before it held its image.
  ComputeHistogram();
  RefreshStatus(ufPageChange);
  return true;
}

// Negative steps undo and positive ones redo, so -3 runs three undos; one busy section around all
// of them takes the lock once.
void TFrmMain::MoveInHistory(int steps) {
  const TBusySection busy(*this);
  for (; steps < 0; ++steps) actions.Undo();
  for (; steps > 0; --steps) actions.Redo();
}

void TFrmMain::RegisterRepeat(const std::string& name, std::function<void()> handler) {
  repeat = {name, std::move(handler)};
  RefreshStatus(ufCommand);
}

void TFrmMain::SetImagePicker(std::function<void(TPoint image)> value) { picker = std::move(value); }

bool TFrmMain::SelectionOutline(TShapeData& shape, TRect& box) {
  const TFrameImageBox* view = ActiveView();
  if (!view || !view->SelectionShown()) return false;
  shape = view->Selection()->Outline();
  box = view->Selection()->Box();
  return true;
}

void TFrmMain::SetViewPainter(TViewPainter painter) {
  viewPainter = std::move(painter);
  RepaintView();
}

// A step's saved area is all that a move through the history or a preview can change.
void TFrmMain::RepaintStep(const TUndoItem* step) {
  TFrameImageBox* view = ActiveView();
  if (!view) return;
  if (const auto* saved = dynamic_cast<const TUndoHdrItem*>(step))
    view->InvalidateImageRect(saved->Bounds());
  else
    view->InvalidateAll();
}

// Both viewport corners are mapped into the image and the bottom right gets one added to become
// exclusive; a rectangle that ClipToBounds rejects comes back empty.
TRect TFrmMain::VisibleImageRect() {
  TFrameImageBox* view = ActiveView();
  if (!view || !view->Image()) return {};
  const QRect shown = view->ViewportRect();
  const TPoint from = view->ScreenToImage(shown.topLeft()), to = view->ScreenToImage(shown.bottomRight());
  TRect rect{from.x, from.y, to.x + 1, to.y + 1};
  return view->Image()->ClipToBounds(rect) ? rect : TRect{};
}

void TFrmMain::PaintViewNow() {
  RefreshAfterApply();
  if (TFrameImageBox* view = ActiveView()) view->repaint();
}

int TFrmMain::ReducedViewLevel() {
  const TFrameImageBox* view = ActiveView();
  return view ? view->ReducedLevel() : 0;
}

// Needs an active view: the result is taken from it without any check.
const THdrImage& TFrmMain::ReducedView() { return ActiveView()->ReducedPicture(); }

void TFrmMain::ShowReducedPreview(const THdrImage& preview) {
  if (TFrameImageBox* view = ActiveView()) view->ShowReduced(preview);
}

void TFrmMain::ShowBatchScript(const std::string& script, const std::string& status) {
  auto* window = dynamic_cast<TFrmBatchScript*>(Dialog(txBatchScript));
  if (!window) return;
  window->ShowDialog();
  window->Editor().setPlainText(QString::fromStdString(script));
  // An empty status leaves the state panel as it is.
  if (!status.empty()) statusBar->SetText(spState, QString::fromStdString(status));
}

void TFrmMain::RepaintView() {
  if (TFrameImageBox* view = ActiveView()) view->InvalidateAll();
}

// Dialogs open beside the side panel, at the top of the pages.
bool TFrmMain::DialogAnchor(QPoint& anchor) {
  anchor = sideScroller->mapToGlobal(QPoint(-Scaled(8), 0));
  anchor.setY(pages->mapToGlobal(QPoint(0, 0)).y());
  return isVisible();
}

// A view offers its pop-up only to the selection tool, unlocked and not drawing.
void TFrmMain::ConnectPage(TImageFrameChild& page) {
  TFrameImageBox& view = page.View();
  if (view.contextMenuPolicy() == Qt::CustomContextMenu) return;
  view.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&view, &QWidget::customContextMenuRequested, this, [this, &view](const QPoint& at) {
    if (view.ToolKind() != tkSelection || view.IsLocked() || view.IsDrawing()) return;
    (view.SelectionShown() ? selectionPopup : imagePopup).exec(view.mapToGlobal(at));
  });
  view.OnSelectionChanged = [this](int, const TRect& rect) {
    ShowSelectionText(rect);
    RefreshStatus(ufSelection);
  };
  view.OnToolChanged = [this](int oldKind, int newKind) {
    tools.selectionShape = std::uint8_t(ActiveView() ? ActiveView()->DefaultShape() : tools.selectionShape);
    RefreshStatus(ufTools | (oldKind == tkSelection || newKind == tkSelection ? ufSelection : 0));
  };
  // The view's earlier zoom callback is kept and called first, so the page's zoom following still
  // works; the zoom panel updates only for the active page.
  view.OnZoomed = [this, &page, previous = view.OnZoomed] {
    if (previous) previous();
    if (&page == ActivePage()) RefreshStatus(ufZoom);
  };
  view.OnToolEvent = [this](TVirtualChild& tool, int event) {
    RunSayingFailure([&] { actions.ToolEvent(tool, event); });
  };
  view.OnToolSize = [this](int delta) { actions.ChangeToolSize(delta); };
  view.OnPickerClick = [this](TPoint p) {
    if (picker) picker(p);
  };
  // The registered painter draws only over the active view and gets the mapping from image points
  // to bitmap points together with the zoom.
  view.ExtraPainter = [this, &view](const TRaster32& bitmap, const TRect& clip) {
    if (viewPainter && &view == ActiveView())
      viewPainter(bitmap, clip, [&view](TPointF p) { return view.ImageToBitmap(p); }, view.Zoom());
  };
  // Points outside the image, or with no image at all, clear the cursor panel.
  view.OnMouseMoved = [this, &view](TPoint p) {
    const THdrImage* image = view.Image();
    const bool inside = image && PtInRect(image->BoundsRect(), p);
    statusBar->SetText(spCursor, inside ? Q(FormatValues(Text(txAspectRatio), {double(p.x), double(p.y)})) : QString());
  };
}

void TFrmMain::PageActivated(TImageFrameChild& page) {
  ConnectPage(page);
  page.View().SetDefaultShape(tools.selectionShape);
  RefreshStatus(ufPageChange);
  ComputeHistogram();
}

// Locks nest: only the first one locks the view, hides its tool and keeps its code; codes below
// lcModal also disable the bars.
void TFrmMain::TakeLock(TLockCode code) {
  if (busyCount++ > 0) return;
  lockCode = code;
  if (TFrameImageBox* view = ActiveView()) {
    view->SetLocked(true);
    if (view->Tool()) view->Tool()->SetVisible(false);
  }
  if (code < lcModal) SetInterfaceEnabled(false);
}

void TFrmMain::ReleaseLock() {
  // A release with no lock held is ignored; only the release that brings the count to zero unlocks
  // the view.
  if (busyCount == 0 || --busyCount > 0) return;
  if (TFrameImageBox* view = ActiveView()) {
    view->SetLocked(false);
    if (view->Tool()) view->Tool()->SetVisible(true);
    view->setFocus();
  }
  if (lockCode < lcModal) SetInterfaceEnabled(true);
}

void TFrmMain::SetInterfaceEnabled(bool on) {
  toolBar->setEnabled(on);
  sidePanel->setEnabled(on);
  pageBar->setEnabled(on);
}

// Whatever runs while busy (a command, a preview, a script) reports one pass unless it says more.
void TFrmMain::BeginBusy() {
  if (processing++ > 0) return;
  progress.SetPasses(1);
  statusBar->SetText(spState, Q(LabelText(Text(txProcessing), lbEllipsis)));
  statusBar->repaint();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TakeLock(lcCommand);
}

void TFrmMain::EndBusy() {
  if (processing == 0 || --processing > 0) return;
  // The load flags return to false here, so the next load starts without a pending stop and names
  // its file again.
  stopLoad = loadingShown = false;
  statusBar->SetText(spState, Text(txReady));
  QApplication::restoreOverrideCursor();
  ReleaseLock();
}

// Keeps the window painting while a helper decodes a file, names the file after a moment,
// and stops the helper on Escape.
bool TFrmMain::WaitForLoad(const std::string& fileName, double seconds) {
  if (seconds >= LoadingShownAfter && !loadingShown) {
    loadingShown = true;
    statusBar->SetText(spState, Q(FormatText(Text(txLoadingFile), std::filesystem::path(fileName).filename().string())));
  }
  ++loading;
  QCoreApplication::processEvents();
  --loading;
  return !stopLoad;
}

void TFrmMain::ShowSourceFile(int index, int count, const std::string& fileName) {
  // The index counts from zero but is shown from one: index 2 of 5 gives "[3/5]" before the name.
  statusBar->SetText(spFile, QString("[%1/%2]  %3").arg(index + 1).arg(count).arg(Q(fileName)));
  statusBar->repaint();
}

// An empty rectangle brings back the usual panels; otherwise left 10, top 20, right 110, bottom 70
// shows 10, 20, 109, 69, width 100, height 50 and ratio 2. A zero height gives ratio 0.
void TFrmMain::ShowSelectionText(const TRect& rect) {
  if (IsRectEmpty(rect)) {
    RefreshStatusPanels(ufAll);
    return;
  }
  const double ratio = rect.Height() > 0 ? double(rect.Width()) / rect.Height() : 0;
  statusBar->SetText(spFile, Q(FormatValues(Text(txRatioDetails), {double(rect.left), double(rect.top),
                                                                      double(rect.right - 1), double(rect.bottom - 1),
                                                                      double(rect.Width()), double(rect.Height()), ratio})));
}

void TFrmMain::RefreshStatusPanels(int flags) {
  const THdrImage* image = ActiveImage();
  if (flags & (ufImageInfo | ufAll)) {
    const bool alpha = image && ActivePage()->Data().Alpha;
    statusBar->SetText(spImage, image ? QString("%1 x %2 (%3)").arg(image->Width()).arg(image->Height()).arg(
                                            Text(alpha ? txRGBA128Bits : txRGB96Bits))
                                      : QString());
  }
  // The zoom shows as a rounded percentage: 0.5 gives 50%.
  if (flags & (ufZoom | ufAll))
    statusBar->SetText(spZoom, image ? QString("%1%").arg(std::lrint(ActiveView()->Zoom() * 100.0)) : QString());
  if (flags & ufCursor) statusBar->SetText(spCursor, QString());
  if (flags & ufAll) {
    const TImageFrameChild* page = ActivePage();
    statusBar->SetText(spFile, !page ? QString() : page->Data().HasFile ? Q(page->Data().Name) : Q(Text(txNoFile)));
  }
}

void TFrmMain::RefreshMemoryText() {
  std::int64_t bytes = 0;
  if (const TImageFrameChild* page = ActivePage())
    bytes = page->Data().Image.MemorySize() + page->Data().UndoList.MemorySize();
  sidePanel->MemoryText().SetText(Q(LabelText(Text(txMemoryUsed), lbColon) + " " + SizeText(bytes, false)));
}

// Without an image only the tool, the shape, the repeat name and the tone mapping flag are filled;
// the rest keeps its default values.
TMenuState TFrmMain::MenuState() const {
  TMenuState s;
  s.autoToneMapping = tools.autoToneMapping;
  s.repeatName = repeat.handler ? repeat.name : "";
  const TImageFrameChild* page = ActivePage();
  const TFrameImageBox* view = ActiveView();
  s.tool = view ? view->ToolKind() : tkNone;
  s.selectionTool = s.tool == tkSelection;
  s.shape = view ? view->DefaultShape() : tools.selectionShape;
  s.lassoTool = s.selectionTool && s.shape == LassoShape;
  if (!page || !HasImage()) return s;
  const TPageData& data = page->Data();
  s.image = true;
  s.editable = data.ToneState != tsMustToneMap;
  s.selection = view->SelectionShown();
  s.selectionObject = view->Selection() != nullptr;
  if (const TVirtualSelCtrl* selection = view->Selection()) {
    // An existing selection's own shape replaces the view's default shape in the menu.
    s.shape = selection->ShapeKind();
    s.inverted = selection->Inverted();
    s.preserveAspect = selection->PreservesAspectRatio();
    s.showControlPoints = selection->ShowsControlPoints();
  }
  s.modeExpand = view->ModeExpand();
  s.modified = data.IsModified(false);
  const TUndoList& history = data.UndoList;
  s.history = history.Count() > 0;
  if (const TUndoItem* current = history.Current()) {
    s.canUndo = true;
    s.undoName = current->Caption;
    // Undo and fade both name the current step; the fade level comes from that step's tags.
    s.fadeLevel = current->Tags[tgFadeLevel];
    s.fadeName = current->Caption;
  }
  if (const TUndoItem* next = history.NextItem()) {
    s.canRedo = true;
    s.redoName = next->Caption;
  }
  s.alphaChannel = data.Alpha;
  s.zoom = view->Zoom();
  s.autoZoom = view->AutoZoom();
  s.canZoomIn = view->CanZoomIn();
  s.canZoomOut = view->CanZoomOut();
  s.gridShown = view->GridShown();
  s.snapping = view->SnapsToGrid();
  s.partner = page->Partner() != nullptr;
  s.synchronised = page->IsSynchronised();
  s.toneMapping = data.ToneState != tsOrdinary || data.CurrentStepKind() == skToneMapping;
  const std::string file = data.HasFile ? data.Name : "";
  s.previousFile = CanBrowse(file, bdPrevious);
  s.nextFile = CanBrowse(file, bdNext);
  return s;
}

void TFrmMain::RefreshStatus(int flags) {
  // ufAll also refreshes file menus, selection and tools, which RefreshStatusPanels does not cover
  // itself.
  if (flags & ufAll) flags |= ufFileMenus | ufSelection | ufTools;
  RefreshStatusPanels(flags);
  if (flags & ufMemory) RefreshMemoryText();
  if (flags & (ufSettings | ufImageInfo | ufZoom | ufFileMenus | ufSelection | ufTools)) menu->Refresh(MenuState());
  if (flags & ufFileMenus) ShowQuickSliderValues();
  if (flags & ufTools) toolBar->ShowOptionsOf(ActiveView() ? ActiveView()->ToolKind() : tkNone, HasImage());
  if (flags & (ufTools | ufToolOptions)) toolBar->ShowToolOptions();
}

// The values stored in a newest quick-slider step, else the neutral ones.
void TFrmMain::ShowQuickSliderValues() {
  const TImageFrameChild* page = ActivePage();
  const TUndoItem* step = page ? page->Data().UndoList.Current() : nullptr;
  const bool quick = step && step->Tags[tgSubKind] == ssQuickSliders;
  const std::uint32_t packed = quick ? std::uint32_t(step->Tags[tgSliders]) : 0;
  for (int i = 0; i < 4; ++i) QuickSliders().SetValue(i, std::int8_t(packed >> (8 * i) & 0xFF));
  QuickSliders().setEnabled(HasImage());
}

// The histogram covers the whole image, not the selection; without an image the graphic is only
// cleared.
void TFrmMain::ComputeHistogram() {
  TRawGraphic& graphic = sidePanel->Histogram();
  graphic.Prepare();
  graphic.Clear();
  if (const THdrImage* image = ActiveImage()) {
    histogram.Background = Shade(BaseColor, -0.25);
    histogram.TextColour = TextColor;
    histogram.CurveColour = QColor(205, 205, 205);
    histogram.Draw(*image, image->BoundsRect(), graphic.Bitmap(), 2, hcLuminosity, true);
  }
  graphic.update();
}

void TFrmMain::RefreshView(bool refit) {
  TImageFrameChild* page = ActivePage();
  if (!page) return;
  // A refit hands the image to the view again, so a changed size takes effect; otherwise the view
  // is only repainted.
  if (refit)
    page->ImageChanged();
  else
    page->View().InvalidateAll();
}

void TFrmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show sets up the status; the start files are posted so the window paints before
  // loading, and std::exchange empties the list so they open once.
  if (shown) return;
  shown = true;
  RefreshStatus(ufStartUp);
  ComputeHistogram();
  statusBar->SetText(spState, Text(txReady));
  if (!startFiles.empty()) PostCommand([this] { actions.OpenFiles(std::exchange(startFiles, {})); });
}

// The command runs after the current event has returned, and any failure is reported through
// RunSayingFailure.
void TFrmMain::PostCommand(std::function<void()> command) {
  QTimer::singleShot(0, this, [command = std::move(command)] { RunSayingFailure(command); });
}

void TFrmMain::closeEvent(QCloseEvent* event) {
  // With no pages the window always closes; otherwise it needs no lock held and every page closed
  // by CloseAll.
  const bool allowed = pages->Pages().empty() || (busyCount == 0 && actions.CloseAll());
  if (!allowed) {
    event->ignore();
    return;
  }
  // Settings are saved only when the close goes ahead.
  if (saveSettings) saveSettings(CurrentSettings());
  event->accept();
}

TSettings TFrmMain::CurrentSettings() const {
  TSettings settings;
  const QRect r = normalGeometry();
  // normalGeometry keeps the unmaximized rectangle; one is added to right and bottom to make them
  // exclusive.
  settings.position = TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  settings.maximized = isMaximized();
  settings.folderOpen = OpenFolder();
  settings.folderSave = SaveFolder();
  settings.tools = tools;
  settings.toolWindows = sidePanel->Sections();
  return settings;
}

void TFrmMain::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFrmMain::dropEvent(QDropEvent* event) {
  // Only the first local file among the dropped ones opens, posted so the drop returns first.
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) {
      const std::string name = url.toLocalFile().toStdString();
      PostCommand([this, name] { actions.OpenImage(nullptr, name); });
      break;
    }
  event->acceptProposedAction();
}

// Key events are eaten whenever KeyPreview says so; if it throws, taken stays true and the key is
// eaten too.
bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      bool taken = true;
      RunSayingFailure([&] { taken = KeyPreview(static_cast<QKeyEvent&>(*event)); });
      return taken;
    }
    case QEvent::MouseMove: MouseMovedOver(watched); return false;
    default: return false;
  }
}

// The view itself writes the cursor panel on its moves, so moving over any other widget clears it.
void TFrmMain::MouseMovedOver(QObject* watched) {
  TFrameImageBox* view = ActiveView();
  if (watched != view && !statusBar->Text(spCursor).isEmpty()) statusBar->SetText(spCursor, QString());
}

namespace {

// Fields are recognised by class name; they keep their keys for editing.
bool IsField(const QWidget* widget) {
  return widget && (widget->inherits("QLineEdit") || widget->inherits("QAbstractSpinBox") ||
                    widget->inherits("QComboBox") || widget->inherits("TSlider"));
}

}  // namespace

// The window sees every key first: Escape ends a load, Alt opens the menu, fields keep their
// keys, Home, Page Up, Page Down and End browse, and letters run commands or go to the view.
bool TFrmMain::KeyPreview(QKeyEvent& key) {
  // During a load every key is eaten and only Escape acts; while any lock is held every key is
  // eaten as well.
  const bool press = key.type() == QEvent::KeyPress;
  if (loading > 0) {
    if (press && key.key() == Qt::Key_Escape) stopLoad = true;
    return true;
  }
  if (busyCount > 0) return true;
  TFrameImageBox* view = ActiveView();
  QWidget* focus = QApplication::focusWidget();
  if (IsField(focus)) {
    // A field keeps every key except a pressed Escape, which moves the focus back to the view.
    if (!press || key.key() != Qt::Key_Escape) return false;
    if (view) view->setFocus();
    return true;
  }
  if (key.key() == Qt::Key_Alt && key.modifiers() == Qt::AltModifier) {
    // Alt alone opens the menu button only on press, and only without an image or with the
    // selection tool active.
    if (!press || !(!HasImage() || (view && view->ToolKind() == tkSelection))) return false;
    toolBar->MenuButton()->Click();
    return true;
  }
  static const std::pair<int, int> browseKeys[] = {
      {Qt::Key_Home, bdFirst}, {Qt::Key_PageUp, bdPrevious}, {Qt::Key_PageDown, bdNext}, {Qt::Key_End, bdLast}};
  // Browse keys act only with an image; their releases are eaten too, so no widget sees half a
  // key.
  for (const auto& [code, direction] : browseKeys)
    if (key.key() == code && HasImage()) {
      if (press) actions.Browse(direction);
      return true;
    }
  if (!press) return false;
  if (StandardShortcut(key)) return true;
  // Keys with Ctrl or Alt, or without text, pass on to the focused widget.
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier) || key.text().isEmpty()) return false;
  if (TypedCharacter(key.text())) return true;
  // A printable key typed while the focus is elsewhere is handed to the view.
  if (view && focus != view && key.text().at(0).isPrint()) {
    view->TakeKey(key);
    return true;
  }
  return false;
}

// Lower case runs a command and upper case its variant; closes are posted, so they run after the
// key event returns.
bool TFrmMain::TypedCharacter(const QString& text) {
  const QChar c = text.at(0);
  switch (c.unicode()) {
    case 'o': actions.Open(false); return true;
    case 'O': actions.Open(true); return true;
    case 's': actions.Save(); return true;
    case 'S': actions.SaveAs(); return true;
    case 'u': actions.Duplicate(false); return true;
    case 'U': actions.Duplicate(true); return true;
    case 'x': PostCommand([this] { actions.Close(nullptr); }); return true;
    case 'X': PostCommand([this] { actions.CloseAll(); }); return true;
    default: break;
  }
  // Other letters map to tool kinds from 'a' as 1: 'C' lowers to 'c' and gives 3. A kind outside
  // tkSelection to tkClone, no image, or a stroke in progress passes the key on.
  const int tool = c.toLower().unicode() - 'a' + 1;
  if (tool < tkSelection || tool > tkClone || !HasImage() || ActiveView()->IsDrawing()) return false;
  actions.SelectTool(tool);
  return true;
}

// The shortcuts people know from other editors, beside the letters. None while a stroke or a
// drag goes on: an undo then would take away the step the stroke is still saving into.
bool TFrmMain::StandardShortcut(const QKeyEvent& key) {
  // Shift turns save into save as and undo into redo; both the plus and the equal key zoom in.
  if (!(key.modifiers() & Qt::ControlModifier) || (ActiveView() && ActiveView()->MouseHeld())) return false;
  const bool shift = key.modifiers() & Qt::ShiftModifier;
  switch (key.key()) {
    case Qt::Key_O: actions.Open(false); return true;
    case Qt::Key_N: actions.New(); return true;
    case Qt::Key_S: shift ? actions.SaveAs() : actions.Save(); return true;
    case Qt::Key_W: PostCommand([this] { actions.Close(nullptr); }); return true;
    case Qt::Key_Q: actions.Exit(); return true;
    case Qt::Key_Z: shift ? actions.Redo() : actions.Undo(); return true;
    case Qt::Key_Y: actions.Redo(); return true;
    case Qt::Key_A: actions.SelectAll(); return true;
    case Qt::Key_C: actions.Copy(); return true;
    case Qt::Key_V: actions.PasteAsNewImage(); return true;
    case Qt::Key_0: actions.Zoom(zkAutomatic); return true;
    case Qt::Key_1: actions.Zoom(zkOriginal); return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal: actions.Zoom(zkLarger); return true;
    case Qt::Key_Minus: actions.Zoom(zkSmaller); return true;
    default: return false;
  }
}
