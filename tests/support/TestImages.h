#pragma once
// Small builders and comparisons shared by the tests.

#include <cstdlib>
#include <filesystem>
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

inline std::string TestData(const std::string& relative) { return std::string(QM_TESTDATA_DIR) + "/" + relative; }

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
