#pragma once
// Resizing through the separable two-pass resampler, and the quick stretch used by previews.
//
// Interpolation index, in the order of the interface lists: 0 "Nearest" (a box kernel here),
// 1 "Bilinear", 2 "Hermite", 3 "Bell", 4 "Bicubic", 5 "Spline", 6 "Lagrange", 7 "Mitchell",
// 8 "Lanczos". The resampler limits every channel of its results to 0..1. Sizes are 1..65535;
// other sizes, empty images and unknown indices change nothing.

#include <optional>

#include "image/HdrImg.h"
#include "image/Kernels.h"

struct TResampleKernel {
  TKernel kernel;
  float support;  // half-width in source pixels at scale 1
};

std::optional<TResampleKernel> ResampleKernel(int index);

// target / source when either is 1, else (target - 1) / (source - 1), so that the first and
// last pixels of both meet.
float ScaleFactor(int targetSize, int sourceSize);

// Fills target, at its own size, from the whole of source (another image): rows first, into
// an intermediate image of the target's width and the source's height, then columns. A
// target pixel without any contributor becomes opaque black. False, with target untouched,
// for an empty image or a support outside 0 < support <= MaxSupport.
inline constexpr float MaxSupport = 16;
bool ResampleInto(const THdrImage& source, THdrImage& target, TKernel kernel, float support);

// target becomes source at newWidth x newHeight; support 0 takes the kernel's own.
bool ResizeInto(const THdrImage& source, THdrImage& target, int newWidth, int newHeight, int index,
                float support = 0);
// The image is replaced once the new one is complete.
bool ResizeImage(THdrImage& image, int newWidth, int newHeight, int index, float support = 0);

// The largest size of the same proportions within maxWidth x maxHeight (each side at least
// 1); with onlyShrink a size that already fits is kept. Nothing for a size <= 0.
void FitSize(int& width, int& height, int maxWidth, int maxHeight, bool onlyShrink);

// Sizes target to width x height and fills it from the whole source. Mode 0 picks source
// pixels by truncated position (the last target column and row take the last source ones);
// modes 1..9 read a sampler of that mode with the edges clamped.
void StretchCopy(const THdrImage& source, THdrImage& target, int width, int height, int mode);
