#pragma once
// Repeatable fair coin flips: one bit of a SplitMix64 output per flip.

#include <cstdint>

class TCoinFlips {
 public:
  explicit TCoinFlips(std::uint64_t seed = 0) : state(seed) {}

  bool Next() {
    if (bitsLeft == 0) {
      bits = Mix(state += 0x9E37'79B9'7F4A'7C15ull);
      bitsLeft = 64;
    }
    --bitsLeft;
    const bool heads = bits & 1;
    bits >>= 1;
    return heads;
  }

 private:
  static std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EBull;
    return z ^ (z >> 31);
  }

  std::uint64_t state, bits = 0;
  int bitsLeft = 0;
};
