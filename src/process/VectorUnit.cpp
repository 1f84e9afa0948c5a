#include "process/VectorUnit.h"

TVectorUnit WidestVectorUnit() {
  static const TVectorUnit unit = __builtin_cpu_supports("avx512f") ? TVectorUnit::Avx512
                                  : __builtin_cpu_supports("avx2")  ? TVectorUnit::Avx2
                                                                    : TVectorUnit::Sse2;
  return unit;
}
