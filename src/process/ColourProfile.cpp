#include "process/ColourProfile.h"

#include <lcms2.h>

#include <map>
#include <mutex>
#include <utility>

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

}  // namespace

void ConvertRaster(const TColourTransform& transform, const TRaster32& raster, const TRect& area) {
  ForEachBand(area.top, area.bottom, area.Width(), [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
      const int memoryRow = raster.bottomUp ? raster.height - 1 - y : y;
      transform.Apply(raster.bits + std::ptrdiff_t(memoryRow) * raster.stride + 4 * area.left, area.Width());
    }
  });
}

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
