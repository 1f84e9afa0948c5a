/*
 * Implements the zoomed, scrolled image view. Relayout works out the zoom when it is automatic,
 * places the scroll bars and derives the image origin and the visible area. MoveBitmap then keeps
 * or reallocates the bitmap of that area and records in pending what still has to be rendered. The
 * Invalidate and Repaint calls only widen pending and ask Qt for an update; paintEvent renders
 * pending through RenderPicture, PaintGrid and PaintOverBitmap, then draws the surroundings and
 * the bitmap in device pixels. Scroll bar changes come back into Relayout through ScrollBarMoved,
 * and the relayingOut flag stops a change made during Relayout from recursing.
 */
#include "editor/HdrScrollBox.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/ZoomSteps.h"
#include "process/ViewRaster.h"
#include "widgets/DarkLook.h"

namespace {

// TRect keeps exclusive right and bottom edges while QRect takes a size, so {2, 3, 10, 7} becomes
// an 8 × 4 rectangle at (2, 3).
QRect ToQRect(const TRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Bars start hidden; PlaceScrollBars shows them only where the content overflows.
QScrollBar* MakeScrollBar(Qt::Orientation orientation, QWidget* parent) {
  auto* bar = new QScrollBar(orientation, parent);
  bar->setStyleSheet(ScrollBarStyle());
  bar->hide();
  return bar;
}

// A function-local static, so every view shares one setting, on until SetDotForDot changes it;
// views read it through CurrentRatio.
bool& DotForDotSetting() {
  static bool on = true;
  return on;
}

// Fills pixels [from, to) of one bitmap row, or one column over rows [from, to), with colour.
void FillRow(const TRaster32& bitmap, int y, int from, int to, std::uint32_t colour) {
  // The stride counts bytes, so the row offset is taken on the byte pointer before the cast to
  // 32-bit pixels; PaintGrid passes only positions inside its clip rectangle.
  auto* row = reinterpret_cast<std::uint32_t*>(bitmap.bits + std::ptrdiff_t(y) * bitmap.stride);
  std::fill(row + from, row + to, colour);
}

void FillColumn(const TRaster32& bitmap, int x, int from, int to, std::uint32_t colour) {
  for (int y = from; y < to; ++y) reinterpret_cast<std::uint32_t*>(bitmap.bits + std::ptrdiff_t(y) * bitmap.stride)[x] = colour;
}

}  // namespace

THdrScrollBox::THdrScrollBox(QWidget* parent)
    : QWidget(parent),
      frameColor(Shade(BaseColor, -0.55)),
      horizontal(MakeScrollBar(Qt::Horizontal, this)),
      vertical(MakeScrollBar(Qt::Vertical, this)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  // Starting from the current ratio means the first FollowRatio finds no change unless the
  // screen's scale differs.
  mapping.ratio = CurrentRatio();
  // Both bars lead to ScrollBarMoved, which relayouts and fires OnScrolled; SetScroll and
  // PlaceScrollBars block these signals while they set values themselves.
  connect(horizontal, &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(); });
  connect(vertical, &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(); });
}

void THdrScrollBox::SetDotForDot(bool on) { DotForDotSetting() = on; }

bool THdrScrollBox::DotForDot() { return DotForDotSetting(); }

// With dot-for-dot off the ratio is 1, so device pixels equal logical ones and the platform
// enlarges what is painted.
double THdrScrollBox::CurrentRatio() const { return DotForDot() ? devicePixelRatioF() : 1.0; }

// Scaled turns a 96-dpi size into logical pixels, and DeviceLength turns that into device pixels.
int THdrScrollBox::OnScreen(int size) const { return mapping.DeviceLength(Scaled(size)); }

// The bars are Scaled(12) logical pixels thick; this is that thickness in device pixels, which the
// viewport loses for each visible bar.
int THdrScrollBox::BarExtent() const { return mapping.DeviceLength(Scaled(12)); }

// Runs on every resize, screen change and paint, so it returns at once when the ratio is
// unchanged. The centre point is measured with the old mapping and restored after Relayout; with
// automatic zoom, Relayout refits the image instead.
void THdrScrollBox::FollowRatio() {
  const double ratio = CurrentRatio();
  if (ratio == mapping.ratio) return;
  const QRect view = ViewportRect();
  const TPoint centre = ScreenToImage({view.width() / 2, view.height() / 2});  // where CentreOn puts it
  mapping.ratio = ratio;
  Relayout();
  if (!autoZoom) CentreOn(centre);
  RepaintAll();
}

// The reduced copies belong to the previous image, so they are dropped before the relayout and
// full invalidation.
void THdrScrollBox::SetImage(THdrImage* newImage, bool withAlpha) {
  image = newImage;
  reduced.Clear();
  alpha = withAlpha;
  ImageChanged();
}

void THdrScrollBox::SetAlphaShown(bool on) {
  if (on == alpha) return;
  alpha = on;
  RepaintAll();
}

void THdrScrollBox::ImageChanged() {
  Relayout();
  InvalidateAll();
}

void THdrScrollBox::SetZoom(float value) { SetZoomKeeping(value, ScreenToImage(ViewportRect().center())); }

// Turning it off keeps the current zoom; turning it on refits at once and reports OnZoomed.
void THdrScrollBox::SetAutoZoom(bool on) {
  autoZoom = on;
  if (!on) return;
  Relayout();
  RepaintAll();
  if (OnZoomed) OnZoomed();
}

void THdrScrollBox::SetZoomKeeping(float value, TPoint keep) {
  const float clamped = ClampZoom(value);
  const bool wasAutomatic = autoZoom;
  autoZoom = false;
  // autoZoom is already false here, so even the early return ends automatic zoom; leaving
  // automatic mode at an unchanged zoom still relayouts, recentres and fires OnZoomed.
  if (clamped == Zoom() && !wasAutomatic) return;
  mapping.zoom = clamped;
  Relayout();
  CentreOn(keep);
  RepaintAll();
  if (OnZoomed) OnZoomed();
}

void THdrScrollBox::SetMargin(int pixels) {
  // A negative margin counts as 0.
  margin = std::max(pixels, 0);
  Relayout();
}

void THdrScrollBox::SetShadowWidth(int pixels) {
  shadowWidth = std::max(pixels, 0);
  update();
}

void THdrScrollBox::SetCentreWhenSmaller(bool on) {
  centreWhenSmaller = on;
  Relayout();
}

// Relayout hands this to FitZoom only, so it has an effect only while automatic zoom is on.
void THdrScrollBox::SetNeverEnlarge(bool on) {
  neverEnlarge = on;
  Relayout();
}

void THdrScrollBox::SetFrameColor(const QColor& color) {
  frameColor = color;
  update();
}

double THdrScrollBox::GridSpacingPixels() const { return ::GridSpacingPixels(gridSpacing, gridUnit, gridResolution); }

bool THdrScrollBox::SetGrid(double spacing, int unit, double resolution) {
  // Checked on the requested values before any is stored, so a refused grid leaves the previous
  // settings intact.
  if (::GridSpacingPixels(spacing, unit, resolution) < 2) return false;
  gridSpacing = spacing;
  gridUnit = unit;
  gridResolution = resolution > 0 ? resolution : 96;
  if (gridShown) RepaintAll();
  return true;
}

void THdrScrollBox::ShowGrid(bool on) {
  if (on == gridShown) return;
  gridShown = on;
  RepaintAll();
}

void THdrScrollBox::SetSnapToGrid(bool on) { snapToGrid = on; }

// Each coordinate goes to the nearest multiple of the spacing; with spacing 10, 14 gives 10 and 16
// gives 20, and in the default rounding mode a half goes to the even multiple: 15 gives 20, 25
// gives 20.
TPoint THdrScrollBox::SnapPoint(TPoint p) const {
  if (!gridShown || !snapToGrid) return p;
  const double spacing = GridSpacingPixels();
  auto snap = [spacing](int v) { return int(std::lrint(std::nearbyint(v / spacing) * spacing)); };
  return {snap(p.x), snap(p.y)};
}

// Zooming gives the zoomed-image position, and subtracting bitmapOrigin moves it onto the bitmap;
// at zoom 2 with origin (100, 40), image point (60, 30) lands at (20, 20).
TPointF THdrScrollBox::ImageToBitmap(TPointF p) const {
  return {float(p.x * mapping.zoom - bitmapOrigin.x()), float(p.y * mapping.zoom - bitmapOrigin.y())};
}

QRect THdrScrollBox::ImageScreenRect() const {
  // Empty when there is no image to show.
  if (!image || image->IsEmpty()) return {};
  return QRect(mapping.origin, QSize(ZoomedSize(image->Width(), Zoom()), ZoomedSize(image->Height(), Zoom())));
}

QRect THdrScrollBox::ViewportRect() const {
  return QRect(0, 0, DeviceWidth() - (vertical->isVisible() ? BarExtent() : 0),
               DeviceHeight() - (horizontal->isVisible() ? BarExtent() : 0));
}

// A hidden bar counts as position 0, matching how Relayout places an unscrolled axis.
int THdrScrollBox::ScrollX() const { return horizontal->isVisible() ? horizontal->value() : 0; }
int THdrScrollBox::ScrollY() const { return vertical->isVisible() ? vertical->value() : 0; }

void THdrScrollBox::SetScroll(int x, int y) {
  {
    // Both values are set with signals blocked so ScrollBarMoved runs once instead of once per
    // bar; QScrollBar clamps each value to its range.
    const QSignalBlocker blockH(horizontal), blockV(vertical);
    horizontal->setValue(x);
    vertical->setValue(y);
  }
  ScrollBarMoved();
}

void THdrScrollBox::ScrollBy(int dx, int dy) { SetScroll(ScrollX() + dx, ScrollY() + dy); }

// Scroll = margin + zoomed point − half the viewport; with margin 8, zoom 2, x 100 and width 400
// the scroll is 8 + 200 − 200 = 8.
void THdrScrollBox::CentreOn(TPoint p) {
  const QRect view = ViewportRect();
  SetScroll(DeviceMargin() + int(std::lrint(p.x * mapping.zoom)) - view.width() / 2,
            DeviceMargin() + int(std::lrint(p.y * mapping.zoom)) - view.height() / 2);
}

void THdrScrollBox::ScrollBarMoved() {
  // Ignores the bar changes that Relayout itself causes.
  if (relayingOut) return;
  Relayout();
  if (OnScrolled) OnScrolled();
}

void THdrScrollBox::resizeEvent(QResizeEvent*) {
  FollowRatio();
  // Runs even when FollowRatio already relayouted, since the size changed as well.
  Relayout();
}

// A move to another screen reaches the view as a screen change; its scale may differ.
bool THdrScrollBox::event(QEvent* event) {
  if (event->type() == QEvent::ScreenChangeInternal) FollowRatio();
  return QWidget::event(event);
}

// Scroll bars appear only where the zoomed image and its margins do not fit; one appearing
// may take the room that makes the other necessary. The scroll positions count device pixels;
// the bars themselves are widgets, placed in logical pixels.
void THdrScrollBox::PlaceScrollBars(int zoomedWidth, int zoomedHeight) {
  const int extent = BarExtent(), fullWidth = DeviceWidth(), fullHeight = DeviceHeight();
  const int contentWidth = zoomedWidth + 2 * DeviceMargin(), contentHeight = zoomedHeight + 2 * DeviceMargin();
  bool needH = contentWidth > fullWidth, needV = contentHeight > fullHeight;
  // With a 500 × 400 area, 12-pixel bars and 510 × 395 content, the horizontal bar is needed, and
  // it leaves 388 rows, so the vertical one is needed too.
  if (needH && !needV) needV = contentHeight > fullHeight - extent;
  if (needV && !needH) needH = contentWidth > fullWidth - extent;
  const int viewWidth = fullWidth - (needV ? extent : 0), viewHeight = fullHeight - (needH ? extent : 0);
  const int barWidth = Scaled(12);
  // Bar geometry uses width() and height(), which are logical pixels, unlike the device-pixel
  // scroll ranges.
  const int barLeft = width() - (needV ? barWidth : 0), barTop = height() - (needH ? barWidth : 0);
  // New ranges may clamp the values; blocking keeps that from reaching ScrollBarMoved mid-layout.
  const QSignalBlocker blockH(horizontal), blockV(vertical);
  horizontal->setVisible(needH);
  vertical->setVisible(needV);
  horizontal->setGeometry(0, barTop, barLeft, barWidth);
  vertical->setGeometry(barLeft, 0, barWidth, barTop);
  // The scroll maximum is whatever content exceeds the viewport; the page step stays at least 1.
  horizontal->setRange(0, std::max(contentWidth - viewWidth, 0));
  vertical->setRange(0, std::max(contentHeight - viewHeight, 0));
  horizontal->setPageStep(std::max(viewWidth, 1));
  vertical->setPageStep(std::max(viewHeight, 1));
  horizontal->setSingleStep(OnScreen(16));
  vertical->setSingleStep(OnScreen(16));
}

// The guard keeps nested calls from scroll bar signals out while the layout is being recomputed.
void THdrScrollBox::Relayout() {
  if (relayingOut) return;
  relayingOut = true;
  const bool hasImage = image && !image->IsEmpty();
  if (hasImage && autoZoom)
    mapping.zoom = FitZoom(image->Width(), image->Height(), DeviceWidth(), DeviceHeight(), DeviceMargin(), neverEnlarge);
  const int zoomedWidth = hasImage ? ZoomedSize(image->Width(), Zoom()) : 0;
  const int zoomedHeight = hasImage ? ZoomedSize(image->Height(), Zoom()) : 0;
  PlaceScrollBars(zoomedWidth, zoomedHeight);
  const QRect view = ViewportRect();
  // A scrolled axis puts the image at margin − scroll; an unscrolled one centres it when enabled
  // (viewport 400, image 300 → 50) and otherwise starts it at the margin.
  auto origin = [&](bool scrolled, int scroll, int viewSize, int zoomedSize) {
    if (scrolled) return DeviceMargin() - scroll;
    return centreWhenSmaller ? (viewSize - zoomedSize) / 2 : DeviceMargin();
  };
  mapping.origin = QPoint(origin(horizontal->isVisible(), horizontal->value(), view.width(), zoomedWidth),
                          origin(vertical->isVisible(), vertical->value(), view.height(), zoomedHeight));
  // The part of the viewport the image covers; its top-left minus the origin is the bitmap's
  // position in the zoomed image, e.g. origin x −120 gives bitmap origin x 120.
  const QRect shown = QRect(mapping.origin, QSize(zoomedWidth, zoomedHeight)).intersected(view);
  MoveBitmap(shown, shown.topLeft() - mapping.origin);
  relayingOut = false;
  update();
}

// Keeps what the bitmap already shows when only the scroll position changed: the pixels move
// and the band that came into view is painted.
void THdrScrollBox::MoveBitmap(QRect newVisible, QPoint newOrigin) {
  const QPoint shift = newOrigin - bitmapOrigin;
  // Pixels can be reused only if a bitmap exists at the same size and the shift is smaller than
  // it; otherwise a new bitmap is painted in full.
  const bool sameSize = newVisible.size() == visible.size() && !bitmap.isNull();
  visible = newVisible;
  bitmapOrigin = newOrigin;
  if (visible.isEmpty()) {
    bitmap = QImage();
    pending = {};
    return;
  }
  if (!sameSize || std::abs(shift.x()) >= visible.width() || std::abs(shift.y()) >= visible.height()) {
    bitmap = QImage(visible.size(), QImage::Format_RGB32);
    pending = {0, 0, visible.width(), visible.height()};
    return;
  }
  if (shift.isNull()) return;
  const int w = visible.width(), h = visible.height(), dx = shift.x(), dy = shift.y();
  const int rowBytes = (w - std::abs(dx)) * 4;
  // The content moves by (dx, dy); for dy ≥ 0 rows are copied top-down and for dy < 0 bottom-up,
  // so each source row is read before it is overwritten, and memmove handles the overlap within a
  // row.
  for (int i = 0; i < h - std::abs(dy); ++i) {
    const int y = dy >= 0 ? i : h - 1 - i;
    std::memmove(bitmap.scanLine(y) + std::max(-dx, 0) * 4, bitmap.constScanLine(y + dy) + std::max(dx, 0) * 4,
                 std::size_t(rowBytes));
  }
  // What was still pending moves with the pixels; the strips uncovered at the right or left and
  // bottom or top are added, and the sum is clipped to the bitmap. With dx = 5 the band is the
  // rightmost 5 columns.
  TRect moved = OffsetRect(pending, -dx, -dy);
  const TRect bands[] = {dx > 0 ? TRect{w - dx, 0, w, h} : TRect{0, 0, -dx, h},
                         dy > 0 ? TRect{0, h - dy, w, h} : TRect{0, 0, w, -dy}};
  for (const TRect& band : bands) UnionRect(moved, moved, band);
  IntersectRect(pending, moved, TRect{0, 0, w, h});
}

TRaster32 THdrScrollBox::BitmapRaster() {
  return {bitmap.bits(), bitmap.width(), bitmap.height(), int(bitmap.bytesPerLine())};
}

void THdrScrollBox::InvalidateImageRect(TRect r) {
  // Marks the reduced copies stale under the area before repainting it.
  reduced.Invalidate(r);
  RepaintImageRect(r);
}

void THdrScrollBox::RepaintImageRect(TRect r) {
  // Without a bitmap nothing is shown yet, so there is nothing to repaint.
  if (IsRectEmpty(r) || bitmap.isNull()) return;
  r = InflateRect(r, 1, 1);
  const double zoom = mapping.zoom;
  // Grown by one image pixel, then floor and ceil keep device pixels only partly covered; at zoom
  // 0.5, {3, 3, 5, 5} grows to {2, 2, 6, 6} and becomes {1, 1, 3, 3}.
  const TRect zoomed{int(std::floor(r.left * zoom)), int(std::floor(r.top * zoom)), int(std::ceil(r.right * zoom)),
                     int(std::ceil(r.bottom * zoom))};
  TRect area = OffsetRect(zoomed, -bitmapOrigin.x(), -bitmapOrigin.y());
  if (!IntersectRect(area, area, TRect{0, 0, bitmap.width(), bitmap.height()})) return;
  UnionRect(pending, pending, area);
  // The bitmap area is moved by visible's top-left into view coordinates, then converted to the
  // logical rectangle Qt repaints.
  update(mapping.CoveringLogical(ToQRect(OffsetRect(area, visible.left(), visible.top()))));
}

void THdrScrollBox::InvalidateAll() {
  if (image) reduced.Invalidate(image->BoundsRect());
  RepaintAll();
}

void THdrScrollBox::RepaintAll() {
  // Without a bitmap only an update is requested; MoveBitmap marks a new bitmap fully pending
  // anyway.
  if (!bitmap.isNull()) pending = {0, 0, bitmap.width(), bitmap.height()};
  update();
}

void THdrScrollBox::RepaintBitmap(TRect area) {
  // The order matters: the grid lies on the picture, and the overlays lie on both.
  if (!IntersectRect(area, area, TRect{0, 0, bitmap.width(), bitmap.height()})) return;
  const TRaster32 raster = BitmapRaster();
  RenderPicture(raster, area);
  PaintGrid(raster, area);
  PaintOverBitmap(raster, area);
}

// Level 0 without an image or while alpha is shown; otherwise TViewPyramid picks the level from
// the zoom.
int THdrScrollBox::ReducedLevel() const { return image && !alpha ? TViewPyramid::LevelFor(Zoom()) : 0; }

// Requires an image.
const THdrImage& THdrScrollBox::ReducedPicture() { return reduced.Level(*image, alpha, ReducedLevel()); }

void THdrScrollBox::ShowReduced(const THdrImage& preview) {
  reduced.Replace(ReducedLevel(), preview);
  RepaintAll();
  // repaint paints at once instead of waiting for the event loop, so the preview appears
  // immediately.
  repaint();
}

void THdrScrollBox::RenderPicture(const TRaster32& raster, const TRect& area) {
  const TViewPlacement place{Zoom(), bitmapOrigin.x(), bitmapOrigin.y()};
  const int level = TViewPyramid::LevelFor(Zoom());
  if (level == 0)
    RenderView(*image, alpha, place, raster, area, colourTransform.get());
  else
    RenderViewReduced(reduced.Level(*image, alpha, level), 1 << level, alpha, place, raster, area, colourTransform.get());
}

// The base view paints nothing over the image.
void THdrScrollBox::PaintOverBitmap(const TRaster32&, const TRect&) {}

void THdrScrollBox::SetColourTransform(std::shared_ptr<const TColourTransform> transform) {
  // Compares pointers: passing the same transform object again does not repaint.
  if (transform == colourTransform) return;
  colourTransform = std::move(transform);
  RepaintAll();
}


// Lines at the image positions k × spacing, in the opaque grid colour.
void THdrScrollBox::PaintGrid(const TRaster32& raster, const TRect& clip) {
  const double spacing = GridSpacingPixels();
  // Nothing is drawn while the grid is hidden or GridVisibleAt rejects this spacing at the current
  // zoom.
  if (!gridShown || !GridVisibleAt(spacing, Zoom())) return;
  const double step = spacing * Zoom();
  const std::uint32_t colour = gridColor.rgb();
  auto lines = [&](int origin, int from, int to, auto draw) {
    // Starts at the first line index at or after the clip's start in zoomed-image coordinates, and
    // the epsilon keeps a line lying exactly on the edge. With step 25, origin 110 and clip [0,
    // 60), k starts at 5 and lines fall at 15 and 40, then k = 7 gives 65 and stops.
    for (double k = std::ceil((from + origin) / step - 1e-9);; ++k) {
      const int at = int(std::lrint(k * step)) - origin;
      if (at >= to) break;
      if (at >= from) draw(at);
    }
  };
  lines(bitmapOrigin.x(), clip.left, clip.right, [&](int x) { FillColumn(raster, x, clip.top, clip.bottom, colour); });
  lines(bitmapOrigin.y(), clip.top, clip.bottom, [&](int y) { FillRow(raster, y, clip.left, clip.right, colour); });
}

void THdrScrollBox::PaintSurroundings(QPainter& painter, const QRect& imageRect) {
  const QColor background = Shade(BaseColor, -0.35);
  // Everything outside the bitmap's place gets the background, including the margins.
  QRegion around(QRect(0, 0, DeviceWidth(), DeviceHeight()));
  around -= visible;
  for (const QRect& r : around) painter.fillRect(r, background);
  if (imageRect.isEmpty()) return;
  const int s = mapping.DeviceLength(shadowWidth);
  // The shadow is drawn only when the image is wider and taller than twice its width; it is offset
  // by half its width along the right and bottom edges.
  if (s > 0 && imageRect.width() > 2 * s && imageRect.height() > 2 * s) {
    const QColor dark = Shade(background, -0.5), clear = background;
    QLinearGradient right(imageRect.right() + 1, 0, imageRect.right() + 1 + s, 0);
    right.setColorAt(0, dark);
    right.setColorAt(1, clear);
    painter.fillRect(QRect(imageRect.right() + 1, imageRect.top() + s / 2, s, imageRect.height()), right);
    QLinearGradient below(0, imageRect.bottom() + 1, 0, imageRect.bottom() + 1 + s);
    below.setColorAt(0, dark);
    below.setColorAt(1, clear);
    painter.fillRect(QRect(imageRect.left() + s / 2, imageRect.bottom() + 1, imageRect.width(), s), below);
  }
  painter.setPen(frameColor);
  // The outline grown one pixel to the top-left falls on the pixels just outside the image on all
  // four sides.
  painter.drawRect(imageRect.adjusted(-1, -1, 0, 0));
}

// Everything is painted in device pixels, so the bitmap reaches the screen pixel for pixel.
void THdrScrollBox::paintEvent(QPaintEvent* event) {
  // Handles a scale change before anything is measured for painting.
  FollowRatio();
  QPainter painter(this);
  painter.setClipRegion(event->region());
  // From here on the painter works in device pixels.
  painter.scale(1 / mapping.ratio, 1 / mapping.ratio);
  const QRect view = ViewportRect();
  painter.setClipRect(view, Qt::IntersectClip);
  if (!IsRectEmpty(pending) && image && !image->IsEmpty()) {
    RepaintBitmap(pending);
    pending = {};
  }
  // An edge scrolled out of view is cut one pixel beyond the viewport, so its frame falls outside
  // the clip and only edges in view get a frame.
  PaintSurroundings(painter, ImageScreenRect().intersected(view.adjusted(-1, -1, 1, 1)));
  if (!bitmap.isNull()) painter.drawImage(visible.topLeft(), bitmap);
  // Clipping is dropped so the corner square between two bars, outside the viewport, can be
  // filled.
  painter.setClipping(false);
  if (horizontal->isVisible() && vertical->isVisible())
    painter.fillRect(QRect(view.right() + 1, view.bottom() + 1, BarExtent(), BarExtent()), Shade(BaseColor, -0.2));
  if (OnPainted) OnPainted();
}
