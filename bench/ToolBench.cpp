// The brush: a stroke of size 100 (round tip, pressure 50 %) along a 5000-pixel path inside an
// elliptic selection, with its undo tiles and the restore of what lies outside the ellipse,
// beside a plain copy of the tiles it touched; and one mouse-move segment of the brush in the
// editor's window, painted, at the default size and at 400.

#include <QApplication>
#include <QMouseEvent>
#include <cmath>
#include <vector>

#include "BenchImages.h"
#include "editor/MainForm.h"
#include "image/HdrUndo.h"
#include "process/BrushStamp.h"
#include "process/DrawEngine.h"
#include "process/Footprint.h"
#include "process/Shapes.h"

namespace {

constexpr int StrokeSize = 100;
constexpr float StrokeLength = 5000;
constexpr float MouseStep = 8;  // pixels between two mouse moves
constexpr TRect Ellipse{500, 400, 5500, 3600};

// A wave across the ellipse, in mouse-move steps, StrokeLength pixels long.
std::vector<TPointF> StrokePath() {
  std::vector<TPointF> path{{900, 2000}};
  float length = 0;
  for (float x = 900; length < StrokeLength; x += 1) {
    const TPointF next{x, 2000 + 900 * std::sin(x / 500)};
    const TPointF& last = path.back();
    const float step = std::hypot(next.x - last.x, next.y - last.y);
    if (step < MouseStep) continue;
    length += step;
    path.push_back(next);
  }
  return path;
}

// 1 outside the ellipse, within its box.
THdrAlpha OutsideOfEllipse() {
  THdrAlpha mask(std::uint16_t(Ellipse.Width()), std::uint16_t(Ellipse.Height()));
  mask.FillMaskRect(mask.BoundsRect(), 1);
  TShapeData shape;
  shape.kind = skEllipse;
  std::vector<TPointF> outline;
  ShapeOutline(shape, BoxOfRect({0, 0, Ellipse.Width(), Ellipse.Height()}), outline);
  SetDrawTarget(mask, UnboundedRect);
  FillPolygon(outline, 0xFF000000);  // mask value 0
  return mask;
}

struct TBrushStroke {
  std::vector<TPointF> path = StrokePath();
  THdrAlpha outside = OutsideOfEllipse();
  TStampArea area{Ellipse, &outside};
  THdrPixel colour = ColorToHdr(0x800000FF);  // red at 50 %

  // Paints the stroke into image as the brush does; returns the number of stamps.
  std::int64_t Paint(THdrImage& image, TUndoDrawItem& step) const {
    const THdrAlpha& footprint = SharedFootprint(StrokeSize, btRound);
    std::int64_t stamps = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
      PaintSegment(
          area, path[i - 1], path[i], StrokeSize, [&](const TRect& rect) { step.SaveArea(rect); },
          [&](TPointF at) {
            StampColour(image, area, footprint, at, colour);
            ++stamps;
          });
    step.RestoreMasked(area.clip.left, area.clip.top, outside);
    return stamps;
  }
};

void BM_BrushStroke(benchmark::State& state) {
  const TBrushStroke stroke;
  THdrImage work;
  std::int64_t stamps = 0;
  for (auto _ : state) {
    ResetUntimed(state, work);
    TUndoDrawItem step(work, stroke.area.clip);
    stamps += stroke.Paint(work, step);
    benchmark::ClobberMemory();
  }
  state.counters["stamps/s"] = benchmark::Counter(double(stamps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BrushStroke)->Unit(benchmark::kMillisecond)->UseRealTime();

// The tiles of BM_BrushStroke copied as they are, nothing else: read BM_BrushStroke against it.
void BM_CopyTouchedTiles(benchmark::State& state) {
  const TBrushStroke stroke;
  THdrImage painted, target;
  painted.Assign(&BenchSource());
  target.Assign(&BenchSource());
  TUndoDrawItem step(painted, stroke.area.clip);
  stroke.Paint(painted, step);
  std::vector<TRect> tiles;
  for (int i = 0; i < step.SubList->Count(); ++i)
    tiles.push_back(static_cast<TUndoHdrItem*>(step.SubList->Items(i))->Bounds());
  std::int64_t pixels = 0;
  for (const TRect& tile : tiles) pixels += std::int64_t(tile.Width()) * tile.Height();
  for (auto _ : state) {
    for (const TRect& tile : tiles) THdrImage::CopyRect(&painted, tile, &target, tile.left, tile.top, UnboundedRect);
    benchmark::ClobberMemory();
  }
  state.counters["Mpixels"] = double(pixels) / 1e6;
}
BENCHMARK(BM_CopyTouchedTiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// One mouse move of 8 pixels at 100 % with the button down, until the window has painted it.
void BM_BrushMouseSegment(benchmark::State& state) {
  TApplicationReady application;
  TFrmMain form(TSettings{}, nullptr);
  form.resize(1600, 1000);
  form.show();
  TImageFrameChild* page = form.Pages().AddPage();
  THdrImage copy;
  copy.Assign(&BenchSource());
  page->SetImage(copy, "bench");
  form.Tools().brushSize = std::uint16_t(state.range(0));
  form.Tools().brushPressure = 7;
  form.Actions().SelectTool(tkBrush);
  TFrameImageBox& view = page->View();
  view.SetZoom(1);
  QApplication::processEvents();
  const QRect shown = view.ViewportRect().intersected(view.ImageScreenRect()).adjusted(20, 20, -20, -20);
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
  };
  QPoint at = shown.topLeft();
  int dx = int(MouseStep);
  send(QEvent::MouseButtonPress, at, Qt::LeftButton);
  for (auto _ : state) {
    if (!shown.contains(at + QPoint(dx, 0))) {
      dx = -dx;
      at.ry() += int(MouseStep);
      if (at.y() > shown.bottom()) at.setY(shown.top());
    }
    at.rx() += dx;
    send(QEvent::MouseMove, at, Qt::LeftButton);
    view.repaint();
  }
  send(QEvent::MouseButtonRelease, at, Qt::NoButton);
}
BENCHMARK(BM_BrushMouseSegment)->Arg(12)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
