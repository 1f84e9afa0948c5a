// Remembered dialog values: a settings entry read into a stream, the tool settings read from it,
// then typed reads, seeks and writes in the order the input's first line gives.

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "FuzzInput.h"
#include "app/Settings.h"

namespace {

void RunOperations(TArrayStream& stream, const std::string& operations) {
  std::uint8_t buffer[256];
  // Operations come in pairs of bytes, an opcode then its argument; a trailing odd byte is
  // ignored.
  for (std::size_t i = 0; i + 1 < operations.size(); i += 2) {
    const int argument = static_cast<std::uint8_t>(operations[i + 1]);
    // The opcode's remainder by 8 picks the operation; since char may be signed, a negative opcode
    // gives a negative remainder and falls to the default write.
    switch (operations[i] % 8) {
      case 0: stream.ReadByte(0); break;
      case 1: stream.ReadBool(false); break;
      case 2: stream.ReadWord(0); break;
      case 3: stream.ReadInt(0); break;
      case 4: stream.ReadDouble(); break;
      // The argument runs from 0 to 255, so seeks go from -16 to 239, some before the start.
      case 5: stream.Seek(argument - 16); break;
      case 6: stream.Read(buffer, argument); break;
      default: stream.Write(buffer, argument); break;
    }
    if (stream.Position() < 0 || stream.Position() > stream.Size()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // Without a newline the whole input is operations, and the settings value below is empty.
  const std::size_t lineEnd = std::min(input.find('\n'), input.size());
  const std::string fileName = ScratchFile("tzmini.ini");
  const std::string settings = "[Dialogs]\nFuzz=" + input.substr(std::min(lineEnd + 1, input.size())) + "\n";
  WriteScratch(fileName, settings.data(), settings.size());
  InitSettings("tzmini.ini", std::filesystem::path(fileName).parent_path().string());
  std::unique_ptr<TArrayStream> stream;
  LoadDialogParams(stream, "Fuzz");
  if (!stream) return 0;
  // Each pass starts at the first byte, so the tool-state read and the operations see the same
  // data.
  stream->Seek(0);
  ReadToolState(*stream);
  stream->Seek(0);
  RunOperations(*stream, input.substr(0, lineEnd));
  return 0;
}
