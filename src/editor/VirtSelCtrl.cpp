/*
 * Keeps a selection as a normalised box plus a TShapeData outline and turns input into changes of
 * that box. MouseDown picks a handle with HandleAt and saves startBox; each move rebuilds the box
 * from startBox and the total mouse delta through DraggedBox, Magnetic and KeepingProportions, and
 * Store commits it. Every committed change goes to the view through Notify, and Cancel restores
 * startBox. The flags set by UpdateEnablings decide which handles HandleAt offers and whether they
 * are drawn.
 */
#include "editor/VirtSelCtrl.h"

#include <algorithm>
#include <cmath>

#include "editor/HdrImgBox.h"
#include "editor/OverlayPaint.h"
#include "process/DrawEngine.h"
#include "process/PointList.h"

namespace {

constexpr int HandleReach = 8;     // screen pixels at 96 dpi
constexpr int HandleSize = 8;
// Handles are drawn only when the box on screen exceeds this size after OnScreen scaling, so a
// small box shows just its outline.
constexpr int HandlesFrom = 4 * (4 + 1);
constexpr int MagnetLimit = 7;     // image pixels

// An empty box gives 1, so the ratio is never zero or infinite.
float AspectOf(const TRect& r) { return r.Width() > 0 && r.Height() > 0 ? float(r.Width()) / float(r.Height()) : 1.0f; }

TRect Normalised(TRect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// The handle points in image coordinates: corners clockwise from the top-left, then midpoints.
TPointF HandlePoint(const TRect& r, int handle) {
  const float l = float(r.left), t = float(r.top), rt = float(r.right), b = float(r.bottom);
  const float mx = (l + rt) / 2, my = (t + b) / 2;
  const TPointF points[] = {{l, t}, {rt, t}, {rt, b}, {l, b}, {mx, t}, {rt, my}, {mx, b}, {l, my}};
  return points[handle];
}

Qt::CursorShape CursorOf(int handle) {
  switch (handle) {
    case 0:
    case 2: return Qt::SizeFDiagCursor;
    case 1:
    case 3: return Qt::SizeBDiagCursor;
    case 4:
    case 6: return Qt::SizeVerCursor;
    case 5:
    case 7: return Qt::SizeHorCursor;
    default: return Qt::SizeAllCursor;
  }
}

}  // namespace

TVirtualSelCtrl::TVirtualSelCtrl(THdrImageBox& view) : TVirtualChild(view), imageView(view) {
  outline.penColor = OverlayColor;
  outline.closed = true;
}

void TVirtualSelCtrl::SetShape(int kind, TRect newBox, std::vector<TPointF> points) {
  outline.kind = kind;
  outline.points = std::move(points);
  box = Normalised(newBox);
  aspectRatio = AspectOf(box);
  UpdateEnablings();
  Changed();
}

bool TVirtualSelCtrl::ChangeKind(int kind) {
  // Only kinds below skPolygon can be built from the box alone; a polygon needs points, so it is
  // refused.
  if (kind < skRectangle || kind >= skPolygon) return false;
  outline.kind = kind;
  outline.points.clear();
  UpdateEnablings();
  Changed();
  return true;
}

void TVirtualSelCtrl::Transform(int kind) {
  if (outline.kind != skPolygon) {
    // Any other kind is first turned into polygon points filling the box, so every kind can be
    // flipped or turned.
    ShapeOutline(outline, BoxOfRect(box), outline.points);
    outline.kind = skPolygon;
  }
  TransformPoints(outline.points, kind);
  MovePointsToOrigin(outline.points);
  if (kind == ptRotateClockwise || kind == ptRotateCounterClockwise) {
    const int w = box.Width(), h = box.Height();
    // Width and height swap around the centre: a 10 by 4 box at (0, 0) becomes left 3, top -3, 4
    // wide and 10 tall.
    const int left = box.left + (w - h) / 2, top = box.top + (h - w) / 2;
    box = {left, top, left + h, top + w};
    aspectRatio = AspectOf(box);
  }
  UpdateEnablings();
  Changed();
}

void TVirtualSelCtrl::MoveBy(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  box = OffsetRect(box, dx, dy);
  Changed();
  Notify(seChanged);
}

void TVirtualSelCtrl::SetInverted(bool on) {
  inverted = on;
  // An inverted selection also outlines the whole image, so the whole view is repainted.
  imageView.InvalidateAll();
}

void TVirtualSelCtrl::SetPreserveAspectRatio(bool on) {
  preserveAspect = on;
  if (on) aspectRatio = AspectOf(box);
}

void TVirtualSelCtrl::SetShowControlPoints(bool on) {
  showControlPoints = on;
  UpdateEnablings();
  Changed();
}

void TVirtualSelCtrl::UpdateEnablings() {
  const bool rectangle = outline.kind == skRectangle;
  // Rectangles always get corner handles and draggable sides; other shapes get corner and midpoint
  // handles only while control points are shown, and otherwise only the inside.
  cornerHandles = showControlPoints || rectangle;
  edgeHandles = showControlPoints && !rectangle;
  sideDragging = rectangle;
  handlesDrawn = showControlPoints;
}

bool TVirtualSelCtrl::HasMask() const { return IsVisible() && (inverted || outline.kind != skRectangle); }

THdrAlpha TVirtualSelCtrl::Mask(TRect& rect, bool opposite) const {
  const THdrImage* image = imageView.Image();
  TRect area = rect;
  // Without inversion nothing outside the box is selected, so the area shrinks to the overlap; an
  // empty result gives an empty rect and mask.
  if (!image || !image->ClipToBounds(area) || (!inverted && !IntersectRect(area, area, box))) {
    rect = {};
    return {};
  }
  THdrAlpha mask(std::uint16_t(area.Width()), std::uint16_t(area.Height()));
  const TRect placed = OffsetRect(box, -area.left, -area.top);
  if (outline.kind == skRectangle) {
    mask.FillMaskRect(placed, 1);
  } else {
    std::vector<TPointF> points;
    ShapeOutline(outline, BoxOfRect(placed), points);
    SetDrawTarget(mask, UnboundedRect);
    FillPolygon(points, FullMaskColor);
  }
  // Either flag alone flips every value and both together cancel, so an edge coverage of 0.25
  // becomes 0.75.
  if (inverted != opposite)
    for (int y = 0; y < mask.Height(); ++y) {
      float* row = mask.Row(y);
      for (int x = 0; x < mask.Width(); ++x) row[x] = 1 - row[x];
    }
  rect = area;
  return mask;
}

void TVirtualSelCtrl::Fill(THdrImage& image, std::uint32_t colour) const {
  TShapeData shape = outline;
  shape.penColor = 0;
  shape.fillColor = Opaque(colour);
  SetDrawTarget(image, UnboundedRect);
  if (shape.kind == skPolygon)
    DrawPolygonShape(shape, BoxOfRect(box));
  else
    DrawShape(shape, BoxOfRect(box));
}

bool TVirtualSelCtrl::ContainsPoint(TPoint image) const {
  // With control points shown, or for a rectangle, the whole box counts as inside; otherwise the
  // ellipse is tested directly and other shapes through their outline polygon.
  if (showControlPoints || outline.kind == skRectangle) return PtInRect(box, image);
  const TPointF p{float(image.x), float(image.y)};
  const TShapeBox b = BoxOfRect(box);
  if (outline.kind == skEllipse) return PointInEllipse(b.x1, b.y1, b.x2, b.y2, p);
  std::vector<TPointF> points;
  ShapeOutline(outline, b, points);
  return PointInPolygon(points, p);
}

QPoint TVirtualSelCtrl::CornerOnScreen(int h) const {
  const TPointF p = HandlePoint(box, h);
  const double zoom = imageView.Zoom();
  const QPoint origin = imageView.ImageToScreen({0, 0});
  return {origin.x() + int(std::lrint(p.x * zoom)), origin.y() + int(std::lrint(p.y * zoom))};
}

int TVirtualSelCtrl::HandleAt(QPoint s) const {
  const int reach = imageView.OnScreen(HandleReach);
  const QPoint topLeft = CornerOnScreen(0), bottomRight = CornerOnScreen(2);
  const QRect grown = QRect(topLeft, bottomRight).adjusted(-reach, -reach, reach, reach);
  if (!grown.contains(s)) return shNone;
  auto near = [&](int h) {
    const QPoint c = CornerOnScreen(h);
    return std::abs(s.x() - c.x()) <= reach && std::abs(s.y() - c.y()) <= reach;
  };
  if (cornerHandles)
    for (int h = 0; h < 4; ++h)
      if (near(h)) return h;
  if (edgeHandles)
    for (int h = 4; h < 8; ++h)
      if (near(h)) return h;
  // A point within reach of a side line, anywhere along it, grabs that side as its midpoint
  // handle; top, right, bottom and left are checked in that order.
  if (sideDragging) {
    if (std::abs(s.y() - topLeft.y()) <= reach) return 4;
    if (std::abs(s.x() - bottomRight.x()) <= reach) return 5;
    if (std::abs(s.y() - bottomRight.y()) <= reach) return 6;
    if (std::abs(s.x() - topLeft.x()) <= reach) return 7;
  }
  return ContainsPoint(imageView.ScreenToImage(s)) ? int(shInside) : int(shNone);
}

TRect TVirtualSelCtrl::PaintArea() const {
  const THdrImage* image = imageView.Image();
  if (inverted && image) return image->BoundsRect();
  // If OnScreen gives 8, at zoom 2 this is ceil((4 + 2) / 2) + 1 = 4 image pixels around the box.
  const int margin = int(std::ceil((imageView.OnScreen(HandleSize) / 2.0 + 2) / imageView.Zoom())) + 1;
  return InflateRect(box, margin, margin);
}

void TVirtualSelCtrl::Paint(const TRaster32& bitmap, const TRect& clip) {
  const THdrImage* image = imageView.Image();
  if (!image || image->IsEmpty()) return;
  auto boxOnBitmap = [&](const TRect& r) {
    const TPointF a = imageView.ImageToBitmap({float(r.left), float(r.top)});
    const TPointF b = imageView.ImageToBitmap({float(r.right), float(r.bottom)});
    // Minus one bitmap pixel puts the far sides on the last covered pixel, since right and bottom
    // are exclusive.
    return TShapeBox{a.x, a.y, b.x - 1, b.y - 1};
  };
  std::vector<TPointF> points;
  if (inverted) {
    ShapeOutline(TShapeData{}, boxOnBitmap(image->BoundsRect()), points);
    StrokeOverlay(bitmap, clip, points, true, true);
  }
  ShapeOutline(outline, boxOnBitmap(box), points);
  StrokeOverlay(bitmap, clip, points, true, true);
  const TShapeBox shown = boxOnBitmap(box);
  if (!handlesDrawn || shown.x2 - shown.x1 <= imageView.OnScreen(HandlesFrom) || shown.y2 - shown.y1 <= imageView.OnScreen(HandlesFrom)) return;
  for (int h = 0; h < 8; ++h) PaintHandle(bitmap, clip, imageView.ImageToBitmap(HandlePoint(box, h)), imageView.OnScreen(HandleSize));
}

bool TVirtualSelCtrl::SetCursorAt(const TViewMouse& mouse) {
  const int h = handle != shNone ? handle : HandleAt(mouse.screen);
  if (h == shNone) return false;
  imageView.setCursor(CursorOf(h));
  return true;
}

bool TVirtualSelCtrl::MouseDown(const TViewMouse& mouse) {
  if (mouse.button != Qt::LeftButton) return false;
  const int h = HandleAt(mouse.screen);
  if (h == shNone) return false;
  handle = h;
  // Drags are rebuilt from startBox and the total delta since dragStart, so rounding and grid
  // snaps never accumulate.
  dragStart = lastMouse = mouse.image;
  startBox = box;
  shiftAtStart = shiftNow = mouse.modifiers & Qt::ShiftModifier;
  Notify(seStarted);
  return true;
}

bool TVirtualSelCtrl::MouseMove(const TViewMouse& mouse) {
  if (handle == shNone) return false;
  lastMouse = mouse.image;
  shiftNow = mouse.modifiers & Qt::ShiftModifier;
  Store(DraggedBox({lastMouse.x - dragStart.x, lastMouse.y - dragStart.y}, shiftNow));
  return true;
}

bool TVirtualSelCtrl::MouseUp(const TViewMouse& mouse) {
  if (handle == shNone || mouse.button != Qt::LeftButton) return false;
  handle = shNone;
  Notify(seCompleted);
  return true;
}

void TVirtualSelCtrl::FollowShift(bool shift) {
  shiftNow = shift;
  // Re-applies the last delta with the new Shift state, so pressing or releasing Shift reshapes
  // the box without a mouse move.
  Store(DraggedBox({lastMouse.x - dragStart.x, lastMouse.y - dragStart.y}, shiftNow));
}

bool TVirtualSelCtrl::KeyDown(QKeyEvent& key) {
  // During a drag, Escape restores the starting box, Shift updates the constraint, and any other
  // key is left unhandled.
  if (handle != shNone) {
    if (key.key() == Qt::Key_Escape) {
      Cancel();
      return true;
    }
    if (key.key() == Qt::Key_Shift) FollowShift(true);
    return key.key() == Qt::Key_Shift;
  }
  const QPoint step = ArrowStep(key.key());
  if (step.isNull()) return false;
  const int dx = step.x(), dy = step.y();
  const bool shift = key.modifiers() & Qt::ShiftModifier;
  if (imageView.GridShown() && imageView.SnapsToGrid() && !shift) {
    // The top-left corner jumps to the next grid line in that direction.
    const double spacing = imageView.GridSpacingPixels();
    auto next = [spacing](int at, int direction) {
      // With spacing 10, from 23 moving right gives 30, so +7; from 20 moving left gives 10, so
      // -10; a coordinate already on a line always moves a full spacing.
      const double line = direction > 0 ? std::floor(at / spacing + 1) * spacing : std::ceil(at / spacing - 1) * spacing;
      return int(std::lrint(line)) - at;
    };
    MoveBy(dx ? next(box.left, dx) : 0, dy ? next(box.top, dy) : 0);
  } else {
    const int step = shift ? 8 : 1;
    MoveBy(dx * step, dy * step);
  }
  return true;
}

bool TVirtualSelCtrl::KeyUp(QKeyEvent& key) {
  if (handle == shNone || key.key() != Qt::Key_Shift) return false;
  FollowShift(false);
  return true;
}

void TVirtualSelCtrl::Cancel() {
  if (handle == shNone) return;
  handle = shNone;
  box = startBox;
  Changed();
  Notify(seCancelled);
}

// A grid line pulls a dragged coordinate when it lies closer than half a spacing (at most
// 7 pixels), from ahead and from behind alike.
int TVirtualSelCtrl::Magnetic(int free) const {
  if (!imageView.GridShown() || !imageView.SnapsToGrid()) return free;
  const double spacing = imageView.GridSpacingPixels();
  const double reach = std::min<double>(MagnetLimit, spacing / 2);
  // With spacing 10 the reach is 5: 14 snaps to 10 and 16 to 20, while 15 stays free; with spacing
  // 40 the reach is 7, so 46 snaps to 40 but 47 stays.
  const double line = std::nearbyint(free / spacing) * spacing;
  return std::abs(free - line) < reach ? int(std::lrint(line)) : free;
}

TRect TVirtualSelCtrl::DraggedBox(TPoint delta, bool shift) const {
  TRect r = startBox;
  if (handle == shInside) {
    // Shift keeps only the larger component of the delta, locking the move to one axis; a tie
    // keeps the horizontal move.
    if (shift) (std::abs(delta.x) >= std::abs(delta.y) ? delta.y : delta.x) = 0;
    const int left = Magnetic(startBox.left + delta.x), top = Magnetic(startBox.top + delta.y);
    return OffsetRect(startBox, left - startBox.left, top - startBox.top);
  }
  const bool movesLeft = handle == 0 || handle == 3 || handle == 7;
  const bool movesRight = handle == 1 || handle == 2 || handle == 5;
  const bool movesTop = handle == 0 || handle == 1 || handle == 4;
  const bool movesBottom = handle == 2 || handle == 3 || handle == 6;
  if (movesLeft) r.left = Magnetic(startBox.left + delta.x);
  if (movesRight) r.right = Magnetic(startBox.right + delta.x);
  if (movesTop) r.top = Magnetic(startBox.top + delta.y);
  if (movesBottom) r.bottom = Magnetic(startBox.bottom + delta.y);
  // A side may not cross the opposite one: refused until it is back on its own side.
  if (r.left >= r.right || r.top >= r.bottom) return box;
  // Shift inverts the setting: with preservation on, Shift frees the proportions, and with it off,
  // Shift keeps them.
  return preserveAspect != shift ? KeepingProportions(r) : r;
}

// Corners: the side that changed less (relatively) decides, the other follows the ratio from
// the fixed corner. Sides: the other dimension follows around the box's middle.
TRect TVirtualSelCtrl::KeepingProportions(TRect r) const {
  const float ratio = aspectRatio > 0 ? aspectRatio : 1;
  if (handle < 4) {
    const double widthChange = std::abs(r.Width() - startBox.Width()) / double(std::max(startBox.Width(), 1));
    const double heightChange = std::abs(r.Height() - startBox.Height()) / double(std::max(startBox.Height(), 1));
    // From a 100 by 50 box at ratio 2, dragging the bottom-right to 120 by 90 changes width by 0.2
    // and height by 0.8, so width decides and the height becomes 60.
    if (widthChange <= heightChange) {
      const int height = std::max(int(std::lrint(r.Width() / ratio)), 1);
      if (handle == 0 || handle == 1) r.top = r.bottom - height; else r.bottom = r.top + height;
    } else {
      const int width = std::max(int(std::lrint(r.Height() * ratio)), 1);
      if (handle == 0 || handle == 3) r.left = r.right - width; else r.right = r.left + width;
    }
    return r;
  }
  if (handle == 4 || handle == 6) {
    const int width = std::max(int(std::lrint(r.Height() * ratio)), 1);
    // For a 100-wide box at left 0 and a new width 60, the middle is 50, so left becomes 20 and
    // right 80.
    const int middle = (startBox.left + startBox.right) / 2;
    r.left = middle - width / 2;
    r.right = r.left + width;
  } else {
    const int height = std::max(int(std::lrint(r.Width() / ratio)), 1);
    const int middle = (startBox.top + startBox.bottom) / 2;
    r.top = middle - height / 2;
    r.bottom = r.top + height;
  }
  return r;
}

void TVirtualSelCtrl::Store(TRect moved) {
  moved = Normalised(moved);
  if (moved.left == box.left && moved.top == box.top && moved.right == box.right && moved.bottom == box.bottom) return;
  box = moved;
  // Only a resize without the aspect constraint updates the ratio, so a later constrained drag
  // keeps the latest free proportions; moves and constrained resizes leave it alone.
  if (handle != shInside && preserveAspect == shiftNow) aspectRatio = AspectOf(box);
  Changed();
  Notify(seChanged);
}

void TVirtualSelCtrl::Notify(int event) { imageView.NotifySelection(event, box); }
