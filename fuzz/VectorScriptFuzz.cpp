// Vector scripts drawn on a small picture.

#include "FuzzHost.h"
#include "FuzzInput.h"
#include "script/VectorScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzHost host(32);
  host.Page().Alpha = size % 2 == 1;
  ExecuteVectorScript(host, InputLines(data, size));
  return 0;
}
