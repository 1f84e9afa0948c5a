#include "process/ColourProfile.h"

#include <immintrin.h>
#include <lcms2.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "image/Vec4.h"
#include "process/ParallelRows.h"

namespace {

constexpr std::uint32_t RgbSpace = 0x52474220;  // "RGB "

// The colour space of a profile's header, read from its bytes: LittleCMS hands it back as an
// enumeration, which a file can fill with any value.
std::uint32_t ColourSpaceOf(const TProfileBytes& bytes) {
  if (bytes.empty()) return RgbSpace;  // sRGB
  if (bytes.size() < 20) return 0;
  return std::uint32_t(bytes[16]) << 24 | std::uint32_t(bytes[17]) << 16 | std::uint32_t(bytes[18]) << 8 | bytes[19];
}

// A LittleCMS profile handle that closes itself; empty bytes make sRGB.
class TProfile {
 public:
  explicit TProfile(const TProfileBytes& bytes)
      : handle(bytes.empty() ? cmsCreate_sRGBProfile()
                             : cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()))),
        space(ColourSpaceOf(bytes)) {}
  ~TProfile() {
    if (handle) cmsCloseProfile(handle);
  }
  TProfile(const TProfile&) = delete;
  TProfile& operator=(const TProfile&) = delete;
  cmsHPROFILE Handle() const { return handle; }
  std::uint32_t Space() const { return space; }
  bool IsRgb() const { return handle && space == RgbSpace; }

 private:
  cmsHPROFILE handle;
  std::uint32_t space;
};

std::string SpaceText(std::uint32_t space) {
  switch (space) {
    case RgbSpace: return "RGB";
    case 0x434D594B: return "CMYK";
    case 0x47524159: return "GRAY";
    case 0x4C616220: return "Lab";
    case 0x58595A20: return "XYZ";
    default: break;
  }
  std::string text;
  for (int shift : {24, 16, 8, 0}) {
    const char c = char(space >> shift & 0xFF);
    if (c > ' ' && c < 127) text += c;
  }
  return text;
}

class TLcmsTransform final : public TColourTransform {
 public:
  explicit TLcmsTransform(cmsHTRANSFORM transform) : transform(transform) {}
  ~TLcmsTransform() override { cmsDeleteTransform(transform); }
  void Apply(std::uint8_t* bgra, int pixels) const override {
    if (pixels > 0) cmsDoTransform(transform, bgra, bgra, cmsUInt32Number(pixels));
  }

 private:
  cmsHTRANSFORM transform;
};

// Tone curves and primaries of a profile whose colours are one matrix away from XYZ.
struct TMatrixShaper {
  std::array<const cmsToneCurve*, 3> curves{};  // red, green, blue
  std::array<std::array<double, 3>, 3> toXyz{};  // rows X, Y, Z; columns red, green, blue
};

bool ReadMatrixShaper(cmsHPROFILE profile, TMatrixShaper& shaper) {
  if (!cmsIsMatrixShaper(profile)) return false;
  const cmsTagSignature curveTags[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
  const cmsTagSignature colourTags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
  for (int c = 0; c < 3; ++c) {
    shaper.curves[c] = static_cast<const cmsToneCurve*>(cmsReadTag(profile, curveTags[c]));
    const auto* colour = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, colourTags[c]));
    if (!shaper.curves[c] || !colour) return false;
    shaper.toXyz[0][c] = colour->X;
    shaper.toXyz[1][c] = colour->Y;
    shaper.toXyz[2][c] = colour->Z;
  }
  return true;
}

using TMatrix3 = std::array<std::array<double, 3>, 3>;

bool Invert(const TMatrix3& m, TMatrix3& inverse) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  if (!std::isfinite(det) || std::abs(det) < 1e-9) return false;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
      inverse[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
    }
  return true;
}

// Between two matrix-shaper profiles, in tables small enough to stay in the first-level cache:
// each input byte's decoded value already mixed into the display's primaries, and the display's
// encoding sampled at even steps of the square root of light, which follow the steep start of
// a gamma curve closely enough to land within a level of LittleCMS's own result.
class TShaperTransform final : public TColourTransform {
 public:
  static constexpr int EncodeSteps = 4096;
  static constexpr double MatrixSteps = 1 << 14;

  TShaperTransform(const TMatrixShaper& from, const TMatrixShaper& to, const TMatrix3& fromDisplay) {
    for (int inLane = 0; inLane < 3; ++inLane) {
      const int in = 2 - inLane;  // lanes run blue, green, red
      for (int v = 0; v < 256; ++v) {
        const double linear = cmsEvalToneCurveFloat(from.curves[in], float(v / 255.0));
        for (int outLane = 0; outLane < 3; ++outLane) {
          double sum = 0;
          for (int k = 0; k < 3; ++k) sum += fromDisplay[2 - outLane][k] * from.toXyz[k][in];
          // Rounded to the steps LittleCMS uses, so that the traces two profiles' rounded
          // primaries leave in an empty channel vanish instead of showing through a steep curve.
          mix[inLane][v][outLane] = float(std::nearbyint(sum * MatrixSteps) / MatrixSteps * linear);
        }
        mix[inLane][v][3] = 0;
      }
    }
    for (int lane = 0; lane < 3; ++lane) {
      cmsToneCurve* encoding = cmsReverseToneCurve(to.curves[2 - lane]);
      for (int i = 0; i < EncodeSteps; ++i) {
        const double root = double(i) / (EncodeSteps - 1);
        const double value = encoding ? cmsEvalToneCurveFloat(encoding, float(root * root)) : 0;
        encode[lane][i] = std::uint8_t(std::lrint(std::clamp(value, 0.0, 1.0) * 255));
      }
      if (encoding) cmsFreeToneCurve(encoding);
    }
  }

  void Apply(std::uint8_t* bgra, int pixels) const override {
    auto* words = reinterpret_cast<std::uint32_t*>(bgra);
    for (int i = 0; i < pixels; ++i) words[i] = Converted(words[i]);
  }

 private:
  std::uint32_t Converted(std::uint32_t pixel) const {
    const TVec4 linear = mix[0][pixel & 0xFF] + mix[1][pixel >> 8 & 0xFF] + mix[2][pixel >> 16 & 0xFF];
    // A profile's curves can make NaN: max puts 0 in its place, so every step is in the table.
    const __m128 clamped = _mm_min_ps(_mm_max_ps(std::bit_cast<__m128>(linear), _mm_setzero_ps()), _mm_set1_ps(1));
    const __m128i at = _mm_cvtps_epi32(_mm_sqrt_ps(clamped) * float(EncodeSteps - 1));
    alignas(16) std::int32_t steps[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(steps), at);
    return (pixel & 0xFF000000u) | std::uint32_t(encode[2][steps[2]]) << 16 | std::uint32_t(encode[1][steps[1]]) << 8 |
           encode[0][steps[0]];
  }

  std::array<std::array<TVec4, 256>, 3> mix;
  std::array<std::array<std::uint8_t, EncodeSteps>, 3> encode;
};

std::shared_ptr<const TColourTransform> MakeShaperTransform(const TProfile& from, const TProfile& to) {
  TMatrixShaper source, display;
  TMatrix3 fromXyz;
  if (!ReadMatrixShaper(from.Handle(), source) || !ReadMatrixShaper(to.Handle(), display) ||
      !Invert(display.toXyz, fromXyz))
    return nullptr;
  return std::make_shared<TShaperTransform>(source, display, fromXyz);
}

}  // namespace

bool ConvertToSrgb(THdrImage& image, const TProfileBytes& profile) {
  const TProfile from(profile), to(TProfileBytes{});
  if (profile.empty() || !from.IsRgb()) return false;
  const cmsHTRANSFORM transform = cmsCreateTransform(from.Handle(), TYPE_BGRA_FLT, to.Handle(), TYPE_BGRA_FLT,
                                                     INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
  if (!transform) return false;
  ForEachBand(0, image.Height(), image.Width(), [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y) cmsDoTransform(transform, image.Row(y), image.Row(y), image.Width());
  });
  cmsDeleteTransform(transform);
  return true;
}

TProfileDescription DescribeProfile(const TProfileBytes& profile) {
  TProfileDescription described;
  if (profile.empty()) return described;
  const TProfile opened(profile);
  if (!opened.Handle()) return described;
  described.readable = true;
  described.rgb = opened.IsRgb();
  described.colourSpace = SpaceText(opened.Space());
  char text[256] = {};
  if (cmsGetProfileInfoASCII(opened.Handle(), cmsInfoDescription, "en", "US", text, sizeof text) > 0)
    described.description = text;
  return described;
}

std::shared_ptr<const TColourTransform> MakeDisplayTransform(const TProfileBytes& picture, const TProfileBytes& display) {
  if (picture.empty() || picture == display) return nullptr;
  const TProfile from(picture), to(display);
  if (!from.IsRgb() || !to.IsRgb()) return nullptr;
  if (auto shaper = MakeShaperTransform(from, to)) return shaper;
  // No cache inside the transform: the view's bands may run it on several threads at once.
  // In place the alpha bytes are left alone; asking for them to be copied costs the fast path.
  const cmsHTRANSFORM transform = cmsCreateTransform(from.Handle(), TYPE_BGRA_8, to.Handle(), TYPE_BGRA_8,
                                                     INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
  if (!transform) return nullptr;
  return std::make_shared<TLcmsTransform>(transform);
}

std::shared_ptr<const TColourTransform> DisplayTransform(const TProfileBytes& picture, const TProfileBytes& display) {
  if (picture.empty() || picture == display) return nullptr;
  static std::mutex guard;
  static std::map<std::pair<TProfileBytes, TProfileBytes>, std::shared_ptr<const TColourTransform>> made;
  const std::lock_guard lock(guard);
  auto key = std::make_pair(picture, display);
  if (const auto found = made.find(key); found != made.end()) return found->second;
  return made[std::move(key)] = MakeDisplayTransform(picture, display);
}
