#pragma once
// The editor's window: the pages with their tab bar and zoom buttons, the tool bar across the
// top, the side panel with the histogram, the text menu, the browse buttons, the quick sliders
// and the undo buttons, and the status bar. It keeps the busy lock and the progress of long
// commands, brings every control up to date in one place (RefreshStatus), sees keys and mouse
// moves before the controls, and opens dropped files.

#include <QMenu>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/DialogHost.h"
#include "editor/Actions.h"
#include "editor/CommandProgress.h"
#include "editor/EditorScriptHost.h"
#include "dialogs/HdrHistog.h"
#include "editor/MultiFrame.h"
#include "editor/ToolState.h"
#include "widgets/BusyHook.h"

class TFramePageBar;
class TFrmCustomDlg;
class TFrmCustomFilter;
class TMainMenu;
class TPanelBar;
class TRawGraphic;
class TSimpleText;
class TSliderListBox;
class TTextBar;
class TToolBar;
class TSidePanel;
class TVerticalScroller;
struct TMenuState;

// What RefreshStatus brings up to date.
enum TUpdateFlag : int {
  ufSettings = 0x001,
  ufAll = 0x002,
  ufCursor = 0x004,
  ufMemory = 0x008,
  ufImageInfo = 0x010,
  ufZoom = 0x020,
  ufFileMenus = 0x040,
  ufSelection = 0x080,
  ufTools = 0x100,
  ufToolOptions = 0x200,
};
inline constexpr int ufCommand = ufFileMenus;
// A command that may change the picture's size and kind also brings the zoom and the image's
// facts up to date.
inline constexpr int ufWholeImageCommand = ufCommand | ufZoom | ufImageInfo;
inline constexpr int ufStartUp = ufSettings | ufAll | ufCursor | ufMemory | ufImageInfo | ufZoom | ufFileMenus |
                                 ufSelection | ufTools;
inline constexpr int ufPageChange = ufStartUp & ~ufSettings;

// "Repeat": the last repeatable command.
struct TRepeatData {
  std::string name;
  std::function<void()> handler;
};

class TFrmMain : public QWidget, public TDialogHost {
  Q_OBJECT

 public:
  // Receives what the window keeps between runs, when it closes.
  using TSaveSettings = std::function<void(const TSettings& settings)>;

  // files are opened once the window is first shown.
  TFrmMain(const TSettings& settings, TSaveSettings save, std::vector<std::string> files = {});
  ~TFrmMain() override;

  TMainActions& Actions() { return actions; }
  TFrameControl& Pages() const { return *pages; }
  TMainMenu& Menu() const { return *menu; }
  TImageFrameChild* ActivePage() const { return pages->ActivePage(); }
  TFrameImageBox* ActiveView() const;
  bool HasImage() const;
  THdrImage* ActiveImage() const;
  TToolState& Tools() { return tools; }
  bool AutoToneMapping() const { return tools.autoToneMapping; }
  TRepeatData& Repeat() { return repeat; }
  const std::string& DefaultFolder() const { return defaultFolder; }

  int BusyCount() const { return busyCount; }
  void TakeLock(TLockCode code);
  void ReleaseLock();
  // "Processing" in the status bar, the wait cursor and the lock, nested freely.
  void BeginBusy() override;
  void EndBusy() override;
  TCommandProgress& Progress() { return progress; }

  void RefreshStatus(int flags);
  void ComputeHistogram();
  // Repaints the active view after its image changed (refit after a change of size).
  void RefreshView(bool refit);
  // Repaints what the step saved (all of the view without such a step).
  void RepaintStep(const TUndoItem* step);
  // The selection's text in status panel 4, or the file name.
  void ShowSelectionText(const TRect& rect);
  // A batch run's file index (from 0) of count in status panel 4.
  void ShowSourceFile(int index, int count, const std::string& fileName);
  TTextBar& StatusBar() const { return *statusBar; }
  TSliderListBox& QuickSliders() const;
  // The parameter window of a command, made on its first use; nullptr for a command without.
  TFrmCustomDlg* Dialog(int command);
  // The window of an "Adjust" or "Filter" command.
  TFrmCustomFilter* FilterDialog(int command);

  // What the dialogs ask of the window.
  QWidget* MainWindow() override { return this; }
  TPageData* ActivePageData() override;
  TRect WorkRect() override;
  THdrAlpha SelectionMask(TRect& rect, bool opposite) override;
  void RefreshAfterApply() override;
  void StepRecorded() override { RefreshStatus(ufMemory); }
  void RefreshAfterResize() override;
  bool AddImagePage(int width, int height, std::uint32_t colour, float resolution) override;
  void MoveInHistory(int steps) override;
  TScriptHost& ScriptHost() override { return scriptHost; }
  void RegisterRepeat(const std::string& name, std::function<void()> handler) override;
  void SetImagePicker(std::function<void(TPoint image)> picker) override;
  bool DialogAnchor(QPoint& anchor) override;
  bool SelectionOutline(TShapeData& shape, TRect& box) override;
  void SetViewPainter(TViewPainter painter) override;
  void RepaintView() override;
  TRect VisibleImageRect() override;
  void PaintViewNow() override;
  int ReducedViewLevel() override;
  const THdrImage& ReducedView() override;
  void ShowReducedPreview(const THdrImage& preview) override;
  void ShowBatchScript(const std::string& script, const std::string& status) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceWindow(const TSettings& settings);
  void BuildLayout();
  void ArrangeLayout();
  // The callbacks of the pages, bars and panel to the window and its actions.
  void ConnectParts();
  QWidget* BuildZoomBar();
  void BuildStatusBar();
  void BuildPopups();
  void ConnectPage(TImageFrameChild& page);
  void PageActivated(TImageFrameChild& page);
  TMenuState MenuState() const;
  void RefreshStatusPanels(int flags);
  void RefreshMemoryText();
  void ShowQuickSliderValues();
  bool KeyPreview(QKeyEvent& key);
  bool StandardShortcut(const QKeyEvent& key);
  bool TypedCharacter(const QString& text);
  void MouseMovedOver(QObject* watched);
  void SetInterfaceEnabled(bool on);
  // Runs command after the current event, its failure said.
  void PostCommand(std::function<void()> command);
  bool WaitForLoad(const std::string& fileName, double seconds);
  TSettings CurrentSettings() const;

  TMainActions actions;
  TEditorScriptHost scriptHost;
  TToolState tools;
  TRepeatData repeat;
  std::function<void(TPoint image)> picker;
  TViewPainter viewPainter;
  std::string defaultFolder;
  std::vector<std::string> startFiles;
  TSaveSettings saveSettings;
  bool shown = false, loadingShown = false, stopLoad = false;
  int busyCount = 0, processing = 0, loading = 0;
  TLockCode lockCode = lcCommand;
  QString readyText;
  TCommandProgress progress;
  THistogramHdr histogram;

  TTextBar* statusBar;
  TFrameControl* pages;
  TFramePageBar* pageBar;
  TMainMenu* menu;
  TToolBar* toolBar;
  TSidePanel* sidePanel;
  TVerticalScroller* sideScroller;
  QMenu pagePopup, imagePopup, selectionPopup;
  std::map<int, std::unique_ptr<TFrmCustomDlg>> dialogs;
};

