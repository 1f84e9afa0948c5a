#pragma once
// Small builders and comparisons shared by the tests.

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "image/HdrImg.h"

inline THdrPixel Px(float b, float g, float r, float a = 1) { return {b, g, r, a}; }

// An image of the given size with every pixel set to color.
inline void Fill(THdrImage& image, int width, int height, const THdrPixel& color) {
  image.SetSize(width, height, color);
}

// A deterministic, varied picture: a smooth gradient with a little texture.
inline void FillPattern(THdrImage& image, int width, int height, float scale = 1) {
  image.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      THdrPixel& p = image.Row(y)[x];
      p.b = scale * float(x) / width;
      p.g = scale * float(y) / height;
      p.r = scale * float((x * 7 + y * 13) % 17) / 16;
      p.a = 1;
    }
}

// "" when a and b hold bit-identical pixels within area (outside it with inside = false),
// otherwise a description of the first pixel that differs.
inline std::string FirstDifference(const THdrImage& a, const THdrImage& b, TRect area = UnboundedRect,
                                   bool inside = true) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return "sizes differ";
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      if (PtInRect(area, TPoint{x, y}) != inside) continue;
      const THdrPixel &p = a.Row(y)[x], &q = b.Row(y)[x];
      if (std::memcmp(&p, &q, sizeof p) == 0) continue;
      std::ostringstream text;
      text << "pixel (" << x << ", " << y << "): " << p.b << ' ' << p.g << ' ' << p.r << ' ' << p.a << " vs " << q.b
           << ' ' << q.g << ' ' << q.r << ' ' << q.a;
      return text.str();
    }
  return "";
}

inline std::string TestData(const std::string& relative) { return std::string(QM_TESTDATA_DIR) + "/" + relative; }
inline std::string FileBytes(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The small pictures kept with the tests (tests/data).
inline std::string OwnTestData(const std::string& name) { return std::string(QM_OWN_TESTDATA_DIR) + "/" + name; }

// A fresh folder under the system's temporary folder, removed when the object goes.
class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  std::string Path(const std::string& name) const { return (folder / name).string(); }
  const std::filesystem::path& Folder() const { return folder; }

 private:
  std::filesystem::path folder;
};

inline TTempFolder::TTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qmtest-XXXXXX").string();
  folder = mkdtemp(pattern.data());
}

inline TTempFolder::~TTempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
