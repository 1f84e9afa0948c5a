/*
 * Tests the image-library wrapper. It covers loading and unloading a shared library, refusing a
 * library that lacks an entry point, and queries that still answer with no library loaded. With
 * the library loaded, it checks the format queries: patterns, filters, and detection by content
 * before name. It also checks TBmpFree's ownership rules (allocation, scan-line bounds, move,
 * release) and its rounding of resolution.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "io/CodecThreads.h"
#include "io/FreeHdr.h"
#include "io/IoFixtures.h"

namespace {

TEST(FreeHdr, MissingLibraryLeavesItUnused) {
  ResetImageFiles();
  // A failed load leaves no library in use, so every later query must answer without calling into
  // it.
  EXPECT_FALSE(LoadImageLibrary("libnothing-such.so.9"));
  EXPECT_FALSE(IsImageLibraryLoaded());
  EXPECT_EQ(ImageLibraryName(), "");
  // Nothing reaches the library now: the queries answer on their own.
  EXPECT_EQ(FormatOfFile(TestData("png/basn2c08.png")), FIF_UNKNOWN);
  EXPECT_EQ(FormatOfSource(TImageSource(TestData("png/basn2c08.png"))), FIF_UNKNOWN);
  // With no library, a format has no known extensions and its pattern is just the prefix.
  EXPECT_EQ(FormatPatterns(FIF_PNG), "*.");
  EXPECT_EQ(ImageLibraryVersion(), "");
  EXPECT_FALSE(TBmpFree(FIT_BITMAP, 4, 4, 24).IsAllocated());
}

// The first dlsym check proves the stub really opens. The real library is then loaded first, so
// the stub's failed load must also leave nothing loaded, rather than keeping the earlier library.
TEST(FreeHdr, LibraryWithoutItsLastEntryPointIsNotUsed) {
  // The stub itself opens and lacks only FreeImage_SetMetadata.
  void* stub = dlopen(QM_FREEIMAGE_STUB, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(stub, nullptr);
  EXPECT_NE(dlsym(stub, "FreeImage_GetMetadata"), nullptr);
  EXPECT_EQ(dlsym(stub, "FreeImage_SetMetadata"), nullptr);
  dlclose(stub);

  ASSERT_TRUE(LoadImageLibrary(ImageLibraryFile));
  EXPECT_FALSE(LoadImageLibrary(QM_FREEIMAGE_STUB));
  EXPECT_FALSE(IsImageLibraryLoaded());
  EXPECT_EQ(ImageLibraryName(), "");
}

TEST(FreeHdr, LoadAndUnload) {
  ASSERT_TRUE(LoadImageLibrary(ImageLibraryFile));
  EXPECT_TRUE(IsImageLibraryLoaded());
  EXPECT_EQ(ImageLibraryName(), ImageLibraryFile);
  // Only the major version is checked, so any 3.x build passes.
  EXPECT_EQ(ImageLibraryVersion().substr(0, 2), "3.");
  UnloadImageLibrary();
  EXPECT_FALSE(IsImageLibraryLoaded());
  EXPECT_EQ(ImageLibraryName(), "");
}

// The load helper reaches OpenEXR's thread count only through the copy the library brought in.
TEST_F(TLibraryTest, OpenExrsThreadCountIsReachable) {
  // A count of 1 asks OpenEXR for no worker thread of its own.
  EXPECT_TRUE(SetExrThreads(1));  // no thread of its own: this process may still fork
}

TEST_F(TLibraryTest, FormatQueries) {
  EXPECT_EQ(FormatPatterns(FIF_BMP), "*.bmp");
  EXPECT_EQ(FormatPatterns(FIF_TIFF), "*.tif;*.tiff");
  EXPECT_EQ(FormatFilter(FIF_PNG), FormatDescription(FIF_PNG) + "|*.png");
  EXPECT_FALSE(FormatDescription(FIF_EXR).empty());
  EXPECT_EQ(FormatOfName("x.EXR"), FIF_EXR);
  EXPECT_EQ(FormatOfName("x.xyz"), FIF_UNKNOWN);
  EXPECT_FALSE(CanReadFormat(FIF_UNKNOWN));
  EXPECT_TRUE(CanReadFormat(FIF_EXR));

  // Content first, then the name.
  const std::string jpegAsPng = temp.Path("photo.png");
  WriteBytes(jpegAsPng, FileBytes(TestData("jpeg/Canon_40D.jpg")));
  // The bytes are JPEG, so content wins over the .png name. A missing file, or one whose content
  // is unrecognised, falls back to its extension.
  EXPECT_EQ(FormatOfFile(jpegAsPng), FIF_JPEG);
  EXPECT_EQ(FormatOfFile(temp.Path("missing.tif")), FIF_TIFF);
  WriteBytes(temp.Path("text.jpg"), "not a picture");
  EXPECT_EQ(FormatOfFile(temp.Path("text.jpg")), FIF_JPEG);
  // The same rules from an open file, as the load helper asks.
  EXPECT_EQ(FormatOfSource(TImageSource(jpegAsPng)), FIF_JPEG);
  EXPECT_EQ(FormatOfSource(TImageSource(temp.Path("text.jpg"))), FIF_JPEG);
  EXPECT_EQ(FormatOfSource(TImageSource(TestData("exr/Desk.exr"))), FIF_EXR);
  EXPECT_TRUE(CanReadFormat(FormatOfSource(TImageSource(TestData("exr/Desk.exr")))));
}

TEST_F(TLibraryTest, AllFormatsListEveryFormatOnce) {
  std::string patterns;
  // AllFormatsPatterns is every format from 0 to LastLibraryFormat joined with ';', in format
  // order.
  for (int format = 0; format <= LastLibraryFormat; ++format) patterns += (format ? ";" : "") + FormatPatterns(format);
  EXPECT_EQ(AllFormatsPatterns(), patterns);
  // Each format adds two '|' fields, description then patterns, so format f sits at fields 2f and
  // 2f+1.
  const std::vector<std::string> fields = SplitFilterText(AllFormatsFilter(), '|');
  ASSERT_EQ(fields.size(), std::size_t(2 * (LastLibraryFormat + 1)));
  EXPECT_EQ(fields[2 * FIF_EXR] + "|" + fields[2 * FIF_EXR + 1], FormatFilter(FIF_EXR));
}

TEST_F(TLibraryTest, BitmapOwnership) {
  TBmpFree bitmap(FIT_BITMAP, 4, 3, 24);
  ASSERT_TRUE(bitmap.IsAllocated());
  EXPECT_EQ(bitmap.Width(), 4u);
  EXPECT_EQ(bitmap.Height(), 3u);
  EXPECT_EQ(bitmap.BitsPerPixel(), 24u);
  EXPECT_EQ(bitmap.ImageType(), FIT_BITMAP);
  // Rows run 0 to Height-1; any row outside that range gives nullptr.
  EXPECT_NE(bitmap.ScanLine(2), nullptr);
  EXPECT_EQ(bitmap.ScanLine(3), nullptr);
  EXPECT_EQ(bitmap.ScanLine(-1), nullptr);

  // Replacing with nullptr is refused and keeps the current bitmap.
  EXPECT_FALSE(bitmap.Replace(nullptr));
  EXPECT_TRUE(bitmap.IsAllocated());
  ASSERT_TRUE(bitmap.ConvertTo32());
  EXPECT_EQ(bitmap.BitsPerPixel(), 32u);

  // After the move only the target owns the bitmap. A released bitmap cannot be saved, and a zero
  // width allocates nothing.
  TBmpFree moved(std::move(bitmap));
  EXPECT_FALSE(bitmap.IsAllocated());
  EXPECT_TRUE(moved.IsAllocated());
  moved.Release();
  EXPECT_FALSE(moved.IsAllocated());
  EXPECT_FALSE(moved.Save(FIF_PNG, temp.Path("nothing.png"), 0));
  EXPECT_FALSE(TBmpFree(FIT_BITMAP, 0, 3, 24).IsAllocated());
}

TEST_F(TLibraryTest, DotsPerCentimetreRoundToTheLibrarysDotsPerMetre) {
  TBmpFree bitmap(FIT_BITMAP, 1, 1, 24);
  struct Case { float dotsPerCm, expected; };
  // The value is stored as whole dots per metre: 78.74016 gives 7874.016, which rounds to 7874 and
  // reads back as 78.74. Negative and NaN inputs read back as 0.
  for (const Case& c : {Case{78.74016f, 78.74f}, {28.35f, 28.35f}, {-5.0f, 0.0f}, {NAN, 0.0f}}) {
    bitmap.SetDotsPerCmX(c.dotsPerCm);
    bitmap.SetDotsPerCmY(c.dotsPerCm);
    EXPECT_FLOAT_EQ(bitmap.DotsPerCmX(), c.expected) << c.dotsPerCm;
    EXPECT_FLOAT_EQ(bitmap.DotsPerCmY(), c.expected) << c.dotsPerCm;
  }
}

}  // namespace
