#pragma once
// Float vectors of one, two and four whole pixels (4, 8 and 16 lanes), for loops built once
// per vector unit (VectorUnit.h): the plain type, the same as read from or written to memory
// of any alignment, and the mask of a comparison.

#include <cstdint>

template <int Pixels>
struct TWide;

template <>
struct TWide<1> {
  using Floats = float __attribute__((vector_size(16)));
  using Loaded = float __attribute__((vector_size(16), aligned(4), may_alias));
  using Mask = std::int32_t __attribute__((vector_size(16)));
};

template <>
struct TWide<2> {
  using Floats = float __attribute__((vector_size(32)));
  using Loaded = float __attribute__((vector_size(32), aligned(4), may_alias));
  using Mask = std::int32_t __attribute__((vector_size(32)));
};

template <>
struct TWide<4> {
  using Floats = float __attribute__((vector_size(64)));
  using Loaded = float __attribute__((vector_size(64), aligned(4), may_alias));
  using Mask = std::int32_t __attribute__((vector_size(64)));
};
