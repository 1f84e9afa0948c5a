// HEIF and HEIC through libheif; the primary picture opens, the others are counted.

#include <libheif/heif.h>

#include <cstring>
#include <memory>

#include "io/DecodedRows.h"
#include "io/ExifBlock.h"
#include "io/ModernCoders.h"
#include "process/WorkerPool.h"

namespace {

using TContext = std::unique_ptr<heif_context, decltype(&heif_context_free)>;
using THandle = std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)>;
using TImage = std::unique_ptr<heif_image, decltype(&heif_image_release)>;

bool Succeeded(const heif_error& error) { return error.code == heif_error_Ok; }

// A file without an nclx profile counts as AsCoded. The profile is freed before its transfer is
// compared.
TTransfer TransferOf(const heif_image_handle* handle) {
  heif_color_profile_nclx* nclx = nullptr;
  if (!Succeeded(heif_image_handle_get_nclx_color_profile(handle, &nclx)) || !nclx) return TTransfer::AsCoded;
  const heif_transfer_characteristics transfer = nclx->transfer_characteristics;
  heif_nclx_color_profile_free(nclx);
  if (transfer == heif_transfer_characteristic_ITU_R_BT_2100_0_PQ) return TTransfer::Pq;
  if (transfer == heif_transfer_characteristic_ITU_R_BT_2100_0_HLG) return TTransfer::Hlg;
  return TTransfer::AsCoded;
}

// A block of size 0 is returned empty without a read, and a failed read also gives an empty block.
std::vector<std::uint8_t> Block(const heif_image_handle* handle, heif_item_id id) {
  std::vector<std::uint8_t> block(heif_image_handle_get_metadata_size(handle, id));
  if (block.empty() || !Succeeded(heif_image_handle_get_metadata(handle, id, block.data()))) return {};
  return block;
}

void ReadMetadata(const heif_image_handle* handle, TImageFileInfo& info) {
  if (const std::size_t size = heif_image_handle_get_raw_color_profile_size(handle); size > 0) {
    info.IccProfile.resize(size);
    // A failed read leaves no zero-filled profile behind.
    if (!Succeeded(heif_image_handle_get_raw_color_profile(handle, info.IccProfile.data()))) info.IccProfile.clear();
  }
  const int count = heif_image_handle_get_number_of_metadata_blocks(handle, nullptr);
  // A negative count gives an empty ID list.
  std::vector<heif_item_id> ids(std::size_t(std::max(count, 0)));
  heif_image_handle_get_list_of_metadata_block_IDs(handle, nullptr, ids.data(), count);
  for (const heif_item_id id : ids) {
    const std::string type = heif_image_handle_get_metadata_type(handle, id);
    const std::string content = heif_image_handle_get_metadata_content_type(handle, id);
    // Exif blocks are passed on as read, possibly empty. XMP is added only when its packet has
    // bytes.
    if (type == "Exif")
      AddExifItem(info.Metadata, Block(handle, id));
    else if (type == "mime" && content == "application/rdf+xml")
      if (const auto packet = Block(handle, id); !packet.empty())
        AddXmpPacket(info.Metadata, std::string(packet.begin(), packet.end()));
  }
}

}  // namespace

bool DecodeHeif(const TFileBytes& bytes, THdrImage& image, TImageFileInfo& info, const TRowMaker& rows) {
  const TContext context(heif_context_alloc(), heif_context_free);
  if (!context) return false;
  heif_context_set_max_decoding_threads(context.get(), WorkerThreads());
  heif_image_handle* primary = nullptr;
  // The context reads from bytes in place, which works because the caller's bytes outlive the
  // context here.
  if (!Succeeded(heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr)) ||
      !Succeeded(heif_context_get_primary_image_handle(context.get(), &primary)))
    return false;
  const THandle handle(primary, heif_image_handle_release);
  const int depth = heif_image_handle_get_luma_bits_per_pixel(handle.get());
  // Only 1 to 16 luma bits are accepted.
  if (depth <= 0 || depth > 16) return false;
  const bool deep = depth > 8, alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
  // Four interleaved channels per pixel whether or not the picture has alpha: one byte each up to
  // 8 bits, two little-endian bytes each above that.
  const heif_chroma chroma = deep ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RGBA;
  heif_image* decoded = nullptr;
  if (!Succeeded(heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB, chroma, nullptr))) return false;
  // Declared after handle and context, so it is released first: image, then handle, then context.
  const TImage pixels(decoded, heif_image_release);
  int stride = 0;
  const std::uint8_t* plane = heif_image_get_plane_readonly(pixels.get(), heif_channel_interleaved, &stride);
  const TInterleavedRows source{plane, std::size_t(std::max(stride, 0)), 4, deep ? TSampleType::Word : TSampleType::Byte,
                                (1 << depth) - 1, TransferOf(handle.get())};
  const int width = heif_image_get_width(pixels.get(), heif_channel_interleaved);
  const int height = heif_image_get_height(pixels.get(), heif_channel_interleaved);
  if (!FillFromInterleaved(image, width, height, source, rows)) return false;
  info.Format = FIF_HEIF;
  info.Alpha = alpha;
  // PQ or HLG counts as high dynamic range at any depth. Otherwise more than 8 bits is high
  // precision.
  info.RangeKind = source.transfer != TTransfer::AsCoded ? rkHighDynamicRange : deep ? rkHighPrecision : rkStandard;
  // Never below 1, even when the context reports no top-level images.
  info.PictureCount = std::max(heif_context_get_number_of_top_level_images(context.get()), 1);
  ReadMetadata(handle.get(), info);
  return true;
}
