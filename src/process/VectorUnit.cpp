#include "process/VectorUnit.h"

namespace {

TVectorUnit Detect() {
  // A static initialiser may ask before the runtime library's own detection has run.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return TVectorUnit::Avx512;
  if (__builtin_cpu_supports("avx2")) return TVectorUnit::Avx2;
  return TVectorUnit::Sse2;
}

}  // namespace

TVectorUnit WidestVectorUnit() {
  static const TVectorUnit unit = Detect();
  return unit;
}
