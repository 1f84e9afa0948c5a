// Path files read and drawn on a small picture.

#include "FuzzInput.h"
#include "script/PathFile.h"
#include "script/VPathDraw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fileName = ScratchFile("path.tzv");
  WriteScratch(fileName, data, size);
  THdrImage image(32, 32);
  TVectorialPath path;
  path.Target = &image;
  path.FillColor = 0x800000FF;
  path.PenWidth = 3;
  std::string failure;
  // Drawing is attempted only after a successful load; the failure text is ignored, and the 32 x
  // 32 target keeps each draw small.
  if (LoadPathFile(path, fileName, failure)) DrawVectorialPath(path);
  return 0;
}
