/*
 * Runs the vector script. Lines are normalised and joined into statements, and each statement is
 * split at "=" into a key and a value. The value is split again at ",", and the key is looked up
 * in a fixed table of routines. Every routine works on the one path created per run, which starts
 * with AutoDraw on and targets the active page's image. Setting statements therefore change how
 * later shapes are drawn, while shape statements replace the path and draw it. A path file
 * statement is the only one that can fail, and its failure skips the remaining statements.
 */
#include "script/VectorScript.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string_view>

#include "script/PathFile.h"
#include "script/ScriptText.h"
#include "script/VPathDraw.h"
#include "script/VPathShapes.h"
#include "widgets/MenuTxt.h"

namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsKeptOutsideQuotes(unsigned char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') ||
         std::string_view(",.=+-").find(char(c)) != std::string_view::npos;
}

// What a statement's routine sees: the path, the text after "=" and its fields at ",", and
// where a failure that ends the script is told.
struct TVectorStatement {
  TVectorialPath& path;
  const std::string& value;
  const TScriptFields& fields;
  std::string failure;
};

// Value forms: integers separated by ",".

std::optional<TPointF> PointField(const TScriptFields& fields, std::size_t n) {
  const auto x = ScriptInteger(fields[n]), y = ScriptInteger(fields[n + 1]);
  if (!x || !y) return std::nullopt;
  return TPointF{float(*x), float(*y)};
}

// x1,y1,x2,y2.
std::optional<TRectF> ReadRectangle(const TScriptFields& fields) {
  const auto a = PointField(fields, 0), b = PointField(fields, 2);
  if (!a || !b) return std::nullopt;
  return TRectF{a->x, a->y, b->x, b->y};
}

// x,y,r: the square of half-side r around (x, y).
std::optional<TRectF> ReadCentred(const TScriptFields& fields) {
  const auto centre = PointField(fields, 0);
  const auto r = ScriptInteger(fields[2]);
  if (!centre || !r) return std::nullopt;
  const float radius = float(*r);
  // Example: 50,40,10 gives the box from (40, 30) to (60, 50).
  return TRectF{centre->x - radius, centre->y - radius, centre->x + radius, centre->y + radius};
}

// Pairs up to the first one that is not two integers.
std::vector<TPointF> ReadPointList(const TScriptFields& fields) {
  std::vector<TPointF> points;
  points.reserve(fields.Count() / 2);
  // Reading stops at the first pair that does not read, so 1,2,3,x,5,6 gives one point.
  for (std::size_t n = 0;; n += 2) {
    const auto p = PointField(fields, n);
    if (!p) return points;
    points.push_back(*p);
  }
}

std::string Unquoted(std::string text) {
  if (!text.empty() && text.front() == '"') text.erase(0, 1);
  if (!text.empty() && text.back() == '"') text.pop_back();
  return text;
}

void DrawIfAuto(const TVectorialPath& path) {
  if (path.AutoDraw) DrawVectorialPath(path);
}

// Setting statements.

void SetScale(TVectorStatement& s) {
  const std::int32_t percent = ScriptInteger(s.value).value_or(100);
  // An unreadable value gives 100 percent, while a number outside 3..3000 leaves the scale as it
  // was. Example: 250 sets 2.5.
  if (percent >= 3 && percent <= 3000) s.path.Scale = float(percent) / 100;
}

void SetRotation(TVectorStatement& s) {
  const std::int32_t degrees = ScriptInteger(s.value).value_or(0);
  // An unreadable value resets the rotation to 0, while one outside -359..359 leaves it as it was.
  if (degrees >= -359 && degrees <= 359) s.path.Rotation = std::int16_t(degrees);
}

void SetOffset(TVectorStatement& s) { s.path.Offset = PointField(s.fields, 0).value_or(TPointF{}); }

void Clear(TVectorStatement& s) {
  if (!s.path.HasTarget()) return;
  // Alpha is 0 when the page's alpha channel is on, so the clear leaves a transparent page rather
  // than opaque white.
  const THdrPixel white{1, 1, 1, s.path.AlphaMode ? 0.0f : 1.0f};
  s.path.Target->FillRect(s.path.Target->BoundsRect(), white);
}

void SetPenWidth(TVectorStatement& s) {
  // Unlike scale and rotation, an out-of-range width is clamped: 0 gives 1 and 250 gives 100.
  s.path.PenWidth = std::uint16_t(std::clamp(ScriptInteger(s.value).value_or(1), 1, 100));
}

void SetPenColor(TVectorStatement& s) { s.path.PenColor = ReadScriptColor(s.value).value_or(0xFF000000); }

void SetPenRounded(TVectorStatement& s) { s.path.PenRounded = s.value == "1" || s.value == "true"; }

void SetPenStyle(TVectorStatement& s) {
  const std::string_view styles[] = {"dash", "dot", "dashdot"};
  const auto found = std::find(std::begin(styles), std::end(styles), s.value);
  s.path.PenStyle = found == std::end(styles) ? 0 : int(found - std::begin(styles)) + 1;
}

void SetFillColor(TVectorStatement& s) { s.path.FillColor = ReadScriptColor(s.value).value_or(0); }

// Shape statements.

void Point(TVectorStatement& s) {
  const TPointF p = PointField(s.fields, 0).value_or(TPointF{-1, -1});
  // The fallback (-1, -1) is rejected by the same test as any point with a negative coordinate.
  if (p.x < 0 || p.y < 0) return;
  SetStraightPath(s.path, {&p, 1}, false);
  DrawIfAuto(s.path);
}

void Line(TVectorStatement& s) {
  const TRectF ends = ReadRectangle(s.fields).value_or(TRectF{});
  const TPointF points[] = {{ends.left, ends.top}, {ends.right, ends.bottom}};
  // An unreadable value gives the default rectangle, whose ends coincide, so it is dropped like
  // any zero-length line.
  if (points[0] == points[1]) return;
  SetStraightPath(s.path, points, false);
  DrawIfAuto(s.path);
}

// A shape in a box read by Read, when the box's corners are in order.
template <std::optional<TRectF> (*Read)(const TScriptFields&), void (*Set)(TVectorialPath&, const TRectF&)>
void BoxShape(TVectorStatement& s) {
  const TRectF box = Read(s.fields).value_or(TRectF{});
  // This also drops reversed or empty boxes, such as a square or circle whose radius is zero or
  // negative.
  if (!(box.left < box.right && box.top < box.bottom)) return;
  Set(s.path, box);
  DrawIfAuto(s.path);
}

// Without any point the path stays, and is drawn again.
template <bool (*Set)(TVectorialPath&, std::span<const TPointF>)>
void PointListShape(TVectorStatement& s) {
  // Set's result is not checked, so the statement draws whether or not the path changed.
  Set(s.path, ReadPointList(s.fields));
  DrawIfAuto(s.path);
}

// A missing file does nothing; a damaged one ends the script.
void PathFromFile(TVectorStatement& s) {
  const std::string fileName = Unquoted(s.value);
  std::error_code error;
  // The error_code overload keeps a filesystem error from throwing; such an error counts as a
  // missing file.
  if (!std::filesystem::is_regular_file(fileName, error)) return;
  // The path is drawn only when the load returns true; a non-empty s.failure makes
  // ExecuteVectorStatement return false.
  if (LoadPathFile(s.path, fileName, s.failure)) DrawIfAuto(s.path);
}

struct TVectorKey {
  const char* key;
  void (*run)(TVectorStatement& s);
};

const TVectorKey Keys[] = {
    {"draw.scale", SetScale},
    {"draw.rotate", SetRotation},
    {"draw.offset", SetOffset},
    {"clear", Clear},
    {"pen.width", SetPenWidth},
    {"pen.color", SetPenColor},
    {"pen.rounded", SetPenRounded},
    {"pen.style", SetPenStyle},
    {"fill.color", SetFillColor},
    {"point", Point},
    {"line", Line},
    {"rectangle", BoxShape<ReadRectangle, SetRectanglePath>},
    {"square", BoxShape<ReadCentred, SetRectanglePath>},
    {"ellipse", BoxShape<ReadRectangle, SetEllipsePath>},
    {"circle", BoxShape<ReadCentred, SetEllipsePath>},
    {"roundrect", BoxShape<ReadRectangle, SetRoundRectPath>},
    {"losange", BoxShape<ReadRectangle, SetLosangePath>},
    {"triangle", BoxShape<ReadRectangle, SetTrianglePath>},
    {"polygon", PointListShape<SetPolygonPath>},
    {"bezier", PointListShape<SetBezierPath>},
    {"tzv", PathFromFile},
};

const TVectorKey* FindVectorKey(const std::string& key) {
  // Keys are compared exactly, so case folds only where the text was normalised first, as it is in
  // ExecuteVectorScript.
  for (const TVectorKey& entry : Keys)
    if (key == entry.key) return &entry;
  return nullptr;
}

// The main window's busy state around a run; left, and the page refreshed, whatever happens.
class TRunFrame {
 public:
  explicit TRunFrame(TScriptHost& host) : host(host) { host.BeginBusy(); }
  ~TRunFrame() {
    host.EndBusy();
    host.RefreshPage(false);
  }
  TRunFrame(const TRunFrame&) = delete;
  TRunFrame& operator=(const TRunFrame&) = delete;

 private:
  TScriptHost& host;
};

}  // namespace

std::string NormalizeVectorLine(const std::string& line) {
  std::string out;
  out.reserve(line.size());
  bool quoted = false;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    // This is tested before the quote toggle, so "#" ends the line even inside quotes.
    if (c == '#') break;
    if (c == '"') quoted = !quoted;
    if (quoted || c == '"') out += c;
    else if (IsKeptOutsideQuotes(byte)) out += char(std::tolower(byte));
  }
  return out;
}

std::vector<std::string> VectorStatements(const std::vector<std::string>& lines) {
  std::vector<std::string> statements;
  for (std::size_t i = 0; i < lines.size();) {
    std::string statement = NormalizeVectorLine(lines[i++]);
    if (statement.empty()) continue;
    // An empty normalised line (blank or comment only) ends the continuation and is then skipped
    // by the outer loop. A final "," on the last line stays in the statement.
    while (statement.back() == ',' && i < lines.size()) {
      const std::string next = NormalizeVectorLine(lines[i]);
      if (next.empty()) break;
      statement += next;
      ++i;
    }
    statements.push_back(std::move(statement));
  }
  return statements;
}

bool ExecuteVectorStatement(TVectorialPath& path, const std::string& text, std::string& failure) {
  const TScriptFields parts(text, '=');
  // Text without "=" has an empty value, since a field past the last reads "". An empty key, or
  // one not in Keys, makes a statement that succeeds while doing nothing.
  const TVectorKey* entry = parts[0].empty() ? nullptr : FindVectorKey(parts[0]);
  if (!entry) return true;
  TVectorStatement statement{path, parts[1], TScriptFields(parts[1], ','), ""};
  entry->run(statement);
  if (statement.failure.empty()) return true;
  failure = statement.failure;
  return false;
}

bool ExecuteVectorScript(TScriptHost& host, const std::vector<std::string>& lines) {
  // A script of only empty lines does nothing, not even a busy state or a history step.
  if (std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return line.empty(); })) return true;
  TPageData* page = host.ActivePage();
  TVectorialPath path;
  // The path lives for this run only, so pen, fill and transform start from their defaults each
  // time.
  path.AutoDraw = true;
  if (page) {
    path.Target = &page->Image;
    path.AlphaMode = page->Alpha;
  }
  host.HideSelection();
  std::string failure;
  {
    const TRunFrame frame(host);
    // The step is recorded before any statement draws, so the run's drawing belongs to it. Without
    // a page the statements still run, but HasTarget keeps them from drawing.
    if (page) page->PushOrReuseStep(skWorkRect, ssVectorScript, Text(txVectorScript), host.WorkRect());
    for (const std::string& statement : VectorStatements(lines))
      if (!ExecuteVectorStatement(path, statement, failure)) break;
  }
  if (failure.empty()) return true;
  // The failure is reported only after the frame has ended the busy state and refreshed the page.
  host.ReportFailure(failure);
  return false;
}
