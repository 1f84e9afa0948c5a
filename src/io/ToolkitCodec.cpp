#include "io/ToolkitCodec.h"

#include <unistd.h>

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <new>

#include "io/CodecCommon.h"
#include "io/FileFormats.h"
#include "io/PngChunks.h"
#include "io/SafeFile.h"
#include "io/ToolkitRaster.h"

namespace {

QString ToolkitName(const std::string& fileName) { return QFile::decodeName(QByteArray::fromStdString(fileName)); }

// What the toolkit would make of the name alone: its extension, as it chooses a reader by.
QByteArray ReaderFormat(const std::string& fileName) {
  return QFileInfo(ToolkitName(fileName)).suffix().toLower().toLatin1();
}

const char* WriterFormat(int format) {
  switch (format) {
    case FIF_BMP: return "bmp";
    case FIF_JPEG: return "jpeg";
    case FIF_PNG: return "png";
    case FIF_TIFF: return "tiff";
    default: return nullptr;
  }
}

}  // namespace

bool LoadWithToolkit(THdrImage& image, const TImageSource& source, TImageFileInfo& info, const TRowMaker& rows) {
  // The descriptor's own position is the toolkit's alone; it reads from the start.
  QFile file;
  if (lseek(source.Descriptor(), 0, SEEK_SET) != 0 ||
      !file.open(source.Descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
    return false;
  QImageReader reader(&file, ReaderFormat(source.Name()));
  reader.setAutoTransform(true);  // upright, as the library delivers a turned camera picture
  const QSize announced = reader.size();
  if (announced.isValid() && !FitsHdrImage(announced.width(), announced.height())) return false;
  QImage raster = reader.read();
  if (raster.isNull() || !FitsHdrImage(raster.width(), raster.height())) return false;
  const bool alpha = raster.hasAlphaChannel();
  const QByteArray profile = raster.colorSpace().iccProfile();
  raster.convertTo(QImage::Format_ARGB32);
  if (raster.isNull()) throw std::bad_alloc();
  const auto width = std::uint16_t(raster.width()), height = std::uint16_t(raster.height());
  THdrImage picture;
  picture.Adopt(width, height, rows(width, height));
  ReadRaster(raster, alpha, picture);
  info.Format = FormatOfExtension(source.Name());
  info.Alpha = alpha;
  info.ResolutionX = info.ResolutionY = 96;
  info.RangeKind = rkStandard;
  // For a PNG the toolkit makes a profile of its gamma and sRGB chunks too: only the
  // embedded one is taken.
  if (info.Format == FIF_PNG)
    info.IccProfile = PngExtras(source).IccProfile;
  else
    info.IccProfile.assign(profile.begin(), profile.end());
  image.Exchange(picture);
  return true;
}

void LoadToolkitReaders() { QImageReader::supportedImageFormats(); }

bool SaveWithToolkit(const THdrImage& image, const std::string& fileName, TImageFileInfo& info) {
  if (info.Format == FIF_UNKNOWN) info.Format = FormatOfExtension(fileName);
  const char* format = WriterFormat(info.Format);
  if (!format || image.IsEmpty()) return false;
  QImage raster = RasterOf(image, image.BoundsRect(), info.Alpha);
  // The toolkit writes only a profile it understands; others are left out as before.
  if (!info.IccProfile.empty() && info.Format != FIF_BMP)
    raster.setColorSpace(QColorSpace::fromIccProfile(
        QByteArray(reinterpret_cast<const char*>(info.IccProfile.data()), qsizetype(info.IccProfile.size()))));
  return WriteThroughTempFile(fileName, [&](const std::string& temp) {
    QImageWriter writer(ToolkitName(temp), format);
    if (info.Format == FIF_JPEG) writer.setQuality(info.Flags);
    return writer.write(raster);
  });
}
