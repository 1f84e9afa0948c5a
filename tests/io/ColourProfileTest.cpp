// Colour profiles travel from the file through loading and saving, byte for byte; a damaged
// one never keeps a picture from opening.

#include <gtest/gtest.h>

#include <sstream>
#include <zlib.h>

#include "IoFixtures.h"
#include "io/PageData.h"
#include "io/PageFile.h"
#include "io/PngChunks.h"
#include "process/ColourProfile.h"

namespace {

// Turns text into the byte vector that IccProfile is compared with.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The reference profile, read from the test data file; every round trip must give back exactly
// these bytes.
std::vector<std::uint8_t> WideProfile() { return Bytes(FileBytes(OwnTestData("wide.icc"))); }

// Parameterised on a bool by the instantiation below, so each TEST_P runs once per value, named by
// PathName.
class ColourProfiles : public TBothPathsTest {};

TEST_P(ColourProfiles, EveryFormatThatHoldsOneKeepsItThroughLoadAndSave) {
  // Three sources into three targets make nine round trips, including each format into itself.
  for (const char* source : {"wide.jpg", "wide.png", "wide.tif"}) {
    THdrImage image;
    TImageFileInfo info;
    ASSERT_TRUE(LoadImageFile(image, OwnTestData(source), info)) << source;
    EXPECT_EQ(info.IccProfile, WideProfile()) << source;
    for (const std::string target : {"copy.jpg", "copy.png", "copy.tif"}) {
      TImageFileInfo saved = info;
      // The format read from the source is cleared before each save, since the target name is
      // usually a different file type.
      saved.Format = FIF_UNKNOWN;
      ASSERT_TRUE(SaveImageFile(image, temp.Path(target), saved)) << source << " to " << target;
      THdrImage again;
      TImageFileInfo read;
      // LastFileMessage is appended so that a failed load shows the library's message.
      ASSERT_TRUE(LoadImageFile(again, temp.Path(target), read)) << source << " to " << target << ": " << LastFileMessage();
      EXPECT_EQ(read.IccProfile, WideProfile()) << source << " to " << target;
    }
  }
}

// Its reader leaves an empty EXIF table behind when the profile sits in the TIFF directory.
TEST_F(TLibraryTest, ATiffSavedThroughTheLibraryOpensAgain) {
  THdrImage image;
  TImageFileInfo info;
  ASSERT_TRUE(LoadImageFile(image, OwnTestData("wide.png"), info));
  info.Format = FIF_UNKNOWN;
  ASSERT_TRUE(SaveImageFile(image, temp.Path("copy.tif"), info));
  TImageFileInfo read;
  EXPECT_TRUE(LoadImageFile(image, temp.Path("copy.tif"), read)) << LastFileMessage();
}

TEST_P(ColourProfiles, APictureWithoutOneGetsNoneAndABitmapHoldsNone) {
  THdrImage image;
  TImageFileInfo info;
  ASSERT_TRUE(LoadImageFile(image, TestData("png/basn2c08.png"), info));
  // The PNG test-suite picture carries no profile, so the loaded info has an empty one.
  EXPECT_TRUE(info.IccProfile.empty());
  info.IccProfile = WideProfile();
  info.Format = FIF_UNKNOWN;
  // A profile is handed to the BMP save on purpose; reading the file back finds none.
  ASSERT_TRUE(SaveImageFile(image, temp.Path("plain.bmp"), info));
  TImageFileInfo read;
  ASSERT_TRUE(LoadImageFile(image, temp.Path("plain.bmp"), read));
  EXPECT_TRUE(read.IccProfile.empty());
}

INSTANTIATE_TEST_SUITE_P(BothPaths, ColourProfiles, ::testing::Bool(), PathName);

TEST_F(TLibraryTest, APageKeepsItsProfileFromOpeningToSaving) {
  TPageData page;
  ASSERT_TRUE(LoadDocument(page, OwnTestData("wide.tif"), true));
  EXPECT_EQ(page.IccProfile, WideProfile());
  // Whole pages go through TPageData, which carries the profile from the TIFF into the JPEG.
  ASSERT_TRUE(SaveDocument(page, temp.Path("page.jpg"), true));
  TPageData again;
  ASSERT_TRUE(LoadDocument(again, temp.Path("page.jpg"), true));
  EXPECT_EQ(again.IccProfile, WideProfile());
  THdrImage other(4, 4);
  again.SetImage(other, "New");
  EXPECT_TRUE(again.IccProfile.empty());  // a new picture is taken as sRGB
}

// Switched on, an 8-bit save carries sRGB values and no profile; a float one stays as it is.
TEST_F(TLibraryTest, SavingAsSrgbConvertsTheValuesAndDropsTheProfile) {
  THdrImage image;
  TImageFileInfo info;
  ASSERT_TRUE(LoadImageFile(image, OwnTestData("wide.png"), info));
  // The sRGB switch is a global setting; it stays on for both saves and is switched off before any
  // file is read back.
  SetSaveAsSrgb(true);
  TImageFileInfo saved = info;
  saved.Format = FIF_UNKNOWN;
  ASSERT_TRUE(SaveImageFile(image, temp.Path("web.png"), saved));
  saved = info;
  saved.Format = FIF_UNKNOWN;
  ASSERT_TRUE(SaveImageFile(image, temp.Path("float.exr"), saved));
  SetSaveAsSrgb(false);
  THdrImage web, converted;
  TImageFileInfo read;
  ASSERT_TRUE(LoadImageFile(web, temp.Path("web.png"), read));
  EXPECT_TRUE(read.IccProfile.empty());
  converted.Assign(&image);
  ASSERT_TRUE(ConvertToSrgb(converted, WideProfile()));
  // The converted copy must differ from the loaded picture, or the byte comparison below would
  // show nothing.
  EXPECT_NE(FirstDifference(converted, image), "");
  for (int y = 0; y < web.Height(); ++y)
    for (int x = 0; x < web.Width(); ++x) {
      const THdrPixel &p = web.Row(y)[x], &q = converted.Row(y)[x];
      // The summed absolute difference of the three channel bytes must be at most 0, so every byte
      // of the PNG equals the converted reference.
      ASSERT_LE(std::abs(FloatToByte(p.r) - FloatToByte(q.r)) + std::abs(FloatToByte(p.g) - FloatToByte(q.g)) +
                    std::abs(FloatToByte(p.b) - FloatToByte(q.b)),
                0)
          << x << ", " << y;
    }
  THdrImage floats;
  ASSERT_TRUE(LoadImageFile(floats, temp.Path("float.exr"), read));
  // The EXR value is compared with the loaded PNG value raised to 2.2, within 1e-3.
  EXPECT_NEAR(floats.Row(3)[3].r, std::pow(image.Row(3)[3].r, 2.2f), 1e-3);  // written as before, not converted
}

TEST_F(TLibraryTest, ADamagedProfileIsDroppedAndThePictureOpens) {
  THdrImage image;
  TImageFileInfo info;
  ASSERT_TRUE(LoadImageFile(image, OwnTestData("broken-profile.png"), info));
  EXPECT_EQ(image.Width(), 24);
  // The picture still opens at its full width of 24 while the profile comes back empty.
  EXPECT_TRUE(info.IccProfile.empty());
}

// A PNG's chunks, made here so that each damage is exact.
std::string Png(const std::string& chunks) { return std::string("\x89PNG\r\n\x1a\n", 8) + chunks; }

std::string Chunk(const std::string& type, const std::string& data) {
  std::string chunk;
  // Writes the data length as four bytes, most significant first; 300 bytes of data give 0, 0, 1,
  // 44.
  for (int shift : {24, 16, 8, 0}) chunk += char(data.size() >> shift & 0xFF);
  // Type, data and the four fixed bytes "CRC!" follow the length; the sound cases still yield
  // their profile, so PngExtras does not check these bytes against the data.
  return chunk + type + data + "CRC!";
}

std::string Deflated(const std::string& data) {
  // compressBound gives the largest size compress can need, so the buffer is large enough; size
  // then holds the real length, and the string is trimmed to it.
  uLongf size = compressBound(uLong(data.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()));
  out.resize(size);
  return out;
}

// Takes an explicit count so that the embedded NUL bytes of chunk headers stay in the string;
// built from the literal alone, it would end at the first NUL.
std::string Zeros(const char* text, std::size_t count) { return std::string(text, count); }

TEST(PngChunks, ReadTheProfileAndRefuseEveryDamage) {
  const std::string profile = "a profile's bytes";
  // iCCP data: the profile name, its NUL terminator, a compression method byte of 0, then the
  // deflated profile.
  const std::string iccp = Chunk("iCCP", Zeros("name\0\0", 6) + Deflated(profile));
  const std::string ihdr = Chunk("IHDR", std::string(13, '\0'));
  struct Case {
    const char* what;
    std::string bytes;
    std::string expected;
  };
  // 17 << 20 = 17,825,792 zero bytes deflate to a short chunk, yet the reader is expected to
  // refuse what they inflate to.
  const std::string hugeZeros(17u << 20, '\0');
  // A chunk after IDAT is still read and one after IEND is not; the damaged headers are missing,
  // cut off, too long, nameless, of another compression method or carry bad deflate data, and each
  // must give an empty profile.
  const Case cases[] = {
      {"a sound chunk", Png(ihdr + iccp), profile},
      {"after the picture data", Png(ihdr + Chunk("IDAT", "x") + iccp), profile},
      {"after the end", Png(ihdr + Chunk("IEND", "") + iccp), ""},
      {"no signature", ihdr + iccp, ""},
      {"cut short", Png(ihdr + iccp).substr(0, 40), ""},
      {"a length beyond the file", Png(ihdr + Chunk("iCCP", "x").replace(0, 4, "\x7f\0\0\0", 4)), ""},
      {"no name", Png(Chunk("iCCP", Zeros("\0\0", 2) + Deflated(profile))), ""},
      {"another compression", Png(Chunk("iCCP", Zeros("n\0\1", 3) + Deflated(profile))), ""},
      {"damaged deflate data", Png(Chunk("iCCP", Zeros("n\0\0", 3) + "not deflated at all")), ""},
      {"inflates beyond any profile", Png(Chunk("iCCP", Zeros("n\0\0", 3) + Deflated(hugeZeros))), ""},
  };
  for (const Case& c : cases) {
    // Each case is read from an in-memory stream, with no file involved.
    std::istringstream in(c.bytes);
    EXPECT_EQ(PngExtras(in).IccProfile, Bytes(c.expected)) << c.what;
  }
}

TEST(PngChunks, ReadTheXmpPacketWhereverItIsWritten) {
  // The packet is 29 bytes, 58 hex digits once encoded.
  const std::string packet = "<x:xmpmeta>rating</x:xmpmeta>";
  const char* digits = "0123456789abcdef";
  std::string hex;
  // Each byte becomes two lowercase hex digits, high nibble first.
  for (unsigned char c : packet) hex += {digits[c >> 4], digits[c & 15]};
  // The raw-profile text is a newline, the name xmp, the padded decimal length after a newline,
  // then the hex split over two lines at the 20th digit.
  const std::string raw = "\nxmp\n      " + std::to_string(packet.size()) + "\n" + hex.substr(0, 20) + "\n" + hex.substr(20) + "\n";
  struct Case {
    const char* what;
    std::string chunk;
    std::string expected;
  };
  // iTXt holds the keyword and its NUL, a compression flag, a method byte, then a language tag and
  // a translated keyword each ended by NUL, then the text; the deflated case sets the flag to 1
  // and the language to en.
  const Case cases[] = {
      {"plain iTXt", Chunk("iTXt", Zeros("XML:com.adobe.xmp\0\0\0\0\0", 22) + packet), packet},
      {"deflated iTXt", Chunk("iTXt", Zeros("XML:com.adobe.xmp\0\1\0en\0\0", 24) + Deflated(packet)), packet},
      {"raw profile in zTXt", Chunk("zTXt", Zeros("Raw profile type xmp\0\0", 22) + Deflated(raw)), packet},
      {"raw profile in tEXt", Chunk("tEXt", Zeros("Raw profile type xmp\0", 21) + raw), packet},
      {"another keyword", Chunk("iTXt", Zeros("Comment\0\0\0\0\0", 12) + packet), ""},
      {"iTXt cut before its text", Chunk("iTXt", Zeros("XML:com.adobe.xmp\0\0\0", 20)), ""},
      {"damaged deflate data", Chunk("iTXt", Zeros("XML:com.adobe.xmp\0\1\0\0\0", 22) + "nonsense"), ""},
      {"raw profile without its lines", Chunk("tEXt", Zeros("Raw profile type xmp\0", 21) + hex), ""},
  };
  for (const Case& c : cases) {
    // Each chunk gets the signature before it and an IEND chunk after it.
    std::istringstream in(Png(c.chunk + Chunk("IEND", "")));
    EXPECT_EQ(PngExtras(in).Xmp, c.expected) << c.what;
  }
}

}  // namespace
