#pragma once
// A page of the editor: the view of one image and the page data behind it (image, history,
// file, tone state, metadata). The widget only shows and forwards; the rules live in
// TPageData. Two shown pages of the same image size can follow each other's zoom and scroll.

#include <QWidget>
#include <string>

#include "editor/HdrImgBox.h"
#include "io/PageData.h"

class TImageFrameChild;

// The view of a page.
class TFrameImageBox : public THdrImageBox {
  Q_OBJECT

 public:
  explicit TFrameImageBox(TImageFrameChild& page);
  TImageFrameChild& Page() const { return page; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TImageFrameChild& page;
};

class TImageFrameChild : public QWidget {
  Q_OBJECT

 public:
  explicit TImageFrameChild(QWidget* parent = nullptr);

  TPageData& Data() { return data; }
  const TPageData& Data() const { return data; }
  TFrameImageBox& View() const { return *view; }

  // Clears the page and takes image (which gets the page's old pixels) under a generated name:
  // grid of 50 pixels, the default selection shape, the selection tool, automatic zoom.
  void SetImage(THdrImage& image, const std::string& name);
  // The page data received a new image (SetImage, a load): the view starts over with it.
  void ImageReplaced();
  void SetFileName(const std::string& fileName);
  bool IsModified(bool strict) const { return data.IsModified(strict); }
  std::string Caption() const { return data.Caption(); }
  // The view shows the page's image after a command changed its size, pixels or alpha flag.
  void ImageChanged();

  // The bounding rectangle of the shown, not inverted selection, or the whole image.
  TRect WorkRect() const;
  TUndoItem* PushUndo(int kind, const std::string& caption);
  void SwapWithStep() { data.SwapWithStep(); }

  // The tool kind kept while the page is not the active one.
  int ToolToComeBack() const { return toolToComeBack; }
  void SetToolToComeBack(int kind) { toolToComeBack = kind; }
  void Deactivate();
  void Activate();

  // Synchronisation with one partner page: linked (bit 0) and propagating (bit 1).
  TImageFrameChild* Partner() const { return partner; }
  void SetPartner(TImageFrameChild* page);
  bool IsSynchronised() const { return linkFlags & 1; }
  // Switches following on or off; on, the partner takes this page's zoom, then its scroll.
  void Synchronise(bool on);

  // Fired when a click on the view asks to make this page the active one, and when the
  // image's size changed.
  std::function<void(TImageFrameChild& page)> OnActivateRequest, OnImageResized;
  bool IsActive() const { return active; }

 private:
  void FollowScroll();
  void FollowZoom();
  template <class F>
  void Propagate(F change);

  TPageData data;
  TFrameImageBox* view;
  int toolToComeBack = tkNone;
  TImageFrameChild* partner = nullptr;
  int linkFlags = 0;
  bool active = false;
  QSize shownSize;
};
