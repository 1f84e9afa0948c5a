#pragma once
// The base of every image view: shows a float image zoomed into the window with a margin, a
// shadow and a frame around it, scroll bars only where the zoomed image does not fit, and an
// optional grid. It keeps a bitmap of the visible image area and repaints only the parts of it
// that were invalidated; scrolling moves the bitmap and paints the uncovered band alone.
// The view's own coordinates are device pixels (see TViewMapping): the bitmap holds one pixel
// per pixel of the screen, and 100 % shows one image pixel on each.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "editor/ViewMapping.h"
#include "image/HdrImg.h"
#include "process/ColourProfile.h"
#include "process/DrawTarget.h"
#include "process/ViewPyramid.h"

class QScrollBar;

enum TGridUnit : int { guPixels = 0, guCentimetres = 1, guInches = 2 };

class THdrScrollBox : public QWidget {
  Q_OBJECT

 public:
  explicit THdrScrollBox(QWidget* parent = nullptr);

  // On (the default), the views map zoom 1 to one device pixel per image pixel; off, to one
  // logical pixel, which the platform then enlarges by its scale factor.
  static void SetDotForDot(bool on);
  static bool DotForDot();

  // The image shown (owned elsewhere; null for none) and whether its alpha channel is shown.
  void SetImage(THdrImage* image, bool alpha);
  THdrImage* Image() const { return image; }
  bool AlphaShown() const { return alpha; }
  void SetAlphaShown(bool on);
  // The image's size or all of its pixels changed.
  void ImageChanged();
  // Converts the painted colours to the display's (null: shown as they are).
  void SetColourTransform(std::shared_ptr<const TColourTransform> transform);

  float Zoom() const { return float(mapping.zoom); }
  // An explicit zoom, which ends the automatic zoom; the view then scrolls to put the image
  // point keep (by default the one at its centre) at its centre.
  void SetZoom(float value);
  void SetZoomKeeping(float value, TPoint keep);
  bool AutoZoom() const { return autoZoom; }
  // The automatic zoom fits the image into the view for as long as it is on.
  void SetAutoZoom(bool on);

  int Margin() const { return margin; }
  void SetMargin(int pixels);
  void SetShadowWidth(int pixels);
  void SetCentreWhenSmaller(bool on);
  void SetNeverEnlarge(bool on);
  void SetFrameColor(const QColor& color);

  // The grid: spacing in its unit, the resolution for centimetres and inches (pixels per inch;
  // 0 or less stands for 96). A spacing that would lie less than 2 pixels apart is refused.
  bool SetGrid(double spacing, int unit, double resolution);
  double GridSpacing() const { return gridSpacing; }
  int GridUnit() const { return gridUnit; }
  double GridSpacingPixels() const;
  void ShowGrid(bool on);
  bool GridShown() const { return gridShown; }
  void SetSnapToGrid(bool on);
  bool SnapsToGrid() const { return snapToGrid; }
  // Each coordinate to the nearest grid line when the grid is shown and snapping is on.
  TPoint SnapPoint(TPoint imagePoint) const;

  // Screen is the view's own coordinate system, in device pixels. To the image: divided by the
  // zoom, rounded down; to the screen: multiplied and rounded.
  TPoint ScreenToImage(QPoint screen) const { return mapping.DeviceToImage(screen); }
  QPoint ImageToScreen(TPoint image) const { return mapping.ImageToDevice(image); }
  const TViewMapping& Mapping() const { return mapping; }
  // A widget (logical) position in screen pixels, and back.
  QPoint ScreenAt(QPointF logical) const { return mapping.LogicalToDevice(logical); }
  QPointF LogicalAt(QPoint screen) const { return mapping.DeviceToLogical(screen); }
  // A size given for a 96-dpi screen (Scaled) in screen pixels: what overlays measure with.
  int OnScreen(int size) const;
  // An image position on the bitmap of the visible area, where overlays draw.
  TPointF ImageToBitmap(TPointF image) const;
  // Where the zoomed image lies in the view, and the part of the view that shows it.
  QRect ImageScreenRect() const;
  QRect ViewportRect() const;

  void ScrollBy(int dx, int dy);
  // Scrolls so that the image point lies at the centre of the view, as far as it can.
  void CentreOn(TPoint imagePoint);
  int ScrollX() const;
  int ScrollY() const;
  void SetScroll(int x, int y);

  // The pixels of an image area changed: repaints it, grown by a pixel for outlines drawn
  // along it.
  void InvalidateImageRect(TRect imageRect);
  // Repaints what lies over an image area; its pixels stayed as they were.
  void RepaintImageRect(TRect imageRect);
  // Any pixel may have changed.
  void InvalidateAll();

  // The level of reduced copies the view paints from (0: the picture itself, and also while
  // it shows alpha, whose copies hold premultiplied colours); that copy brought up to date; and
  // a preview made on it, shown until the pixels under it are invalidated.
  int ReducedLevel() const;
  const THdrImage& ReducedPicture();
  void ShowReduced(const THdrImage& preview);

  // Fired after a scroll, after a zoom change, and after each paint.
  std::function<void()> OnScrolled, OnZoomed, OnPainted;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Draws what lies over the image on the bitmap, within clip (bitmap coordinates).
  virtual void PaintOverBitmap(const TRaster32& bitmap, const TRect& clip);
  // The bitmap's position in the zoomed image: bitmap pixel (x, y) is zoomed-image pixel
  // (x + left, y + top).
  QPoint BitmapOrigin() const { return bitmapOrigin; }

 private:
  // The device pixels per logical pixel that the view maps with now.
  double CurrentRatio() const;
  // After a move to a screen of another scale: the same image point stays at the centre.
  void FollowRatio();
  int DeviceWidth() const { return mapping.DeviceLength(width()); }
  int DeviceHeight() const { return mapping.DeviceLength(height()); }
  int DeviceMargin() const { return mapping.DeviceLength(margin); }
  int BarExtent() const;
  void Relayout();
  void PlaceScrollBars(int zoomedWidth, int zoomedHeight);
  void MoveBitmap(QRect newVisible, QPoint newOrigin);
  // Repaints the whole view; the pixels stayed as they were (zoom, grid, colours shown).
  void RepaintAll();
  void RepaintBitmap(TRect area);
  void RenderPicture(const TRaster32& raster, const TRect& area);
  void PaintGrid(const TRaster32& bitmap, const TRect& clip);
  void PaintSurroundings(class QPainter& painter, const QRect& imageRect);
  TRaster32 BitmapRaster();
  void ScrollBarMoved();

  THdrImage* image = nullptr;
  bool alpha = false;
  std::shared_ptr<const TColourTransform> colourTransform;
  TViewPyramid reduced;  // what a view below one half paints from
  bool autoZoom = true, centreWhenSmaller = true, neverEnlarge = true;
  int margin = 0, shadowWidth = 0;
  QColor frameColor;
  double gridSpacing = 10, gridResolution = 96;
  int gridUnit = guPixels;
  QColor gridColor{0xC0, 0xC0, 0xC0};
  bool gridShown = false, snapToGrid = false;

  QScrollBar* horizontal;
  QScrollBar* vertical;
  TViewMapping mapping;
  QRect visible;           // the view area that shows the image, and the bitmap's place
  QPoint bitmapOrigin;
  QImage bitmap;
  TRect pending;           // bitmap area still to repaint
  bool relayingOut = false;
};
