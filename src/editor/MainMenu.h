#pragma once
// The editor's text menu: every header and entry with its command, and the rules that enable,
// check and caption the entries from the state of the active page. The tool bar, the side
// panel and the pop-up menus link their controls to these entries.

#include <string>

#include "widgets/TextMenuLinked.h"

class TMainActions;

// What the rules look at, taken from the window at each refresh.
struct TMenuState {
  bool image = false;       // a page with an image is active
  bool editable = false;    // and its image need not be tone mapped first
  bool selection = false;   // a selection is shown
  bool selectionObject = false;
  bool selectionTool = false;
  bool lassoTool = false;   // the selection tool draws a lasso
  bool modeExpand = false;
  int shape = 0;            // the selection's shape, or the tool's default
  bool inverted = false, preserveAspect = false, showControlPoints = false;
  bool modified = false;
  bool canUndo = false, canRedo = false;
  std::string undoName, redoName;
  int fadeLevel = -1;       // of the newest step
  std::string fadeName;
  bool history = false;     // the undo list holds steps
  std::string repeatName;   // empty without a stored repeat
  bool alphaChannel = false;
  float zoom = 1;
  bool autoZoom = false, canZoomIn = false, canZoomOut = false;
  bool gridShown = false, snapping = false, partner = false, synchronised = false;
  bool toneMapping = false;  // the tone state is not 0, or the newest step is a tone mapping
  bool previousFile = false, nextFile = false;
  int tool = 0;
  bool autoToneMapping = true;
};

class TMainMenu : public TTextMenuLinked {
 public:
  TMainMenu(TMainActions& actions, bool withLibraryAbout, QWidget* parent = nullptr);

  void Refresh(const TMenuState& state);

  // Entries that other controls repeat.
  int open, newImage, duplicate, properties, save, saveAs, close, closeAll, exit;
  int undo, redo, fade, histories, repeat, copy, paste, erase, strokeAndFill, clearHistories;
  int showSelection, selectAll, shapeEntry, modeExpand, invert, preserveAspect, showControlPoints, transform;
  int shapeHeader, transformHeader;
  int flipHorizontal, flipVertical, rotateCw, rotateCcw, rotate180, imageSize, canvasSize, rotateFree, crop,
      disableAlpha;
  int automaticEqualization, automaticWhiteBalance, histogram, sCurve, negative;
  int originalSize, zoomAuto, zoomIn, zoomOut, showGrid, snapToGrid, synchronize;
  int toneMapping, vedozi, firstImage, previousImage, nextImage, lastImage, vectorScript, batchScript;
  int toolEntries[6] = {-1, -1, -1, -1, -1, -1};  // by tool kind, from 1
  int shapeEntries[6] = {-1, -1, -1, -1, -1, -1};
  int automaticToneMapping;

 private:
  int Add(const QString& text, std::function<void()> action, std::function<bool(const TMenuState&)> enabled,
          std::function<bool(const TMenuState&)> checked = nullptr, bool opensDialog = false, int tag = 0);
  void AddSeparator();
  void BuildFile(TMainActions& a);
  void BuildEdit(TMainActions& a);
  void BuildSelection(TMainActions& a);
  void BuildImage(TMainActions& a);
  void BuildAdjustAndFilter(TMainActions& a);
  void BuildView(TMainActions& a);
  void BuildTools(TMainActions& a);
  void BuildSettingsAndAbout(TMainActions& a, bool withLibraryAbout);
  void RefreshCaptions(const TMenuState& state);

  std::vector<std::function<bool(const TMenuState&)>> enabledRules, checkedRules;
};
