#include "assets/decode.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "assets/embedded.h"

namespace talvek::assets {
namespace {

std::vector<std::byte> Copy(std::string_view name) {
  const auto file = *EmbeddedFile(name);
  return {file.begin(), file.end()};
}

// Damaged data is reported as an error, never read past its end or half decoded.
TEST(Decode, DamagedJpegIsAnError) {
  const std::vector<std::byte> good = Copy("Form6.Image2");
  const std::vector<std::byte> truncated(good.begin(), good.begin() + good.size() / 3);
  std::vector<std::byte> noise(4000, std::byte{0x5a});
  for (const auto& bad : {std::vector<std::byte>{}, truncated, noise}) {
    EXPECT_THROW(DecodeJpeg(bad), std::runtime_error) << bad.size() << " bytes";
  }
  EXPECT_EQ(DecodeJpeg(good).Width(), 100);
}

TEST(Decode, DamagedOrForeignBitmapIsAnError) {
  const std::vector<std::byte> good = Copy("Form4.Image19");
  const std::vector<std::byte> truncated(good.begin(), good.end() - 10);
  std::vector<std::byte> deeper = good;
  deeper[28] = std::byte{32};  // 32 bits per pixel
  std::vector<std::byte> compressed = good;
  compressed[30] = std::byte{1};  // run-length encoded
  for (const auto& bad :
       {std::vector<std::byte>{}, truncated, deeper, compressed, Copy("Form6.Image2")}) {
    EXPECT_THROW(DecodeBitmap(bad), std::runtime_error) << bad.size() << " bytes";
  }
  EXPECT_EQ(DecodeBitmap(good).Width(), 10);
}

// Rows are stored bottom-up: the file's first row is the picture's last.
TEST(Decode, BitmapRowsAreBottomUp) {
  std::vector<std::byte> file = Copy("Form4.Image19");
  const render::Picture before = DecodeBitmap(file);
  const std::size_t pixels = 54;       // offset of the first stored row
  file[pixels + 0] = std::byte{0x03};  // blue
  file[pixels + 1] = std::byte{0x02};  // green
  file[pixels + 2] = std::byte{0x01};  // red
  const render::Picture after = DecodeBitmap(file);
  EXPECT_EQ(after.At(0, after.Height() - 1), render::RgbPixel(1, 2, 3));
  EXPECT_EQ(after.At(0, 0), before.At(0, 0));
}

// Decoding only some columns gives exactly those columns of the whole picture, wherever the
// span starts and ends: on a block edge, inside a block, at either end of the picture.
TEST(Decode, JpegColumnsMatchTheWholePicture) {
  const auto file = *EmbeddedFile("Form4.Image2");
  const render::Picture whole = DecodeJpeg(file);
  struct Span {
    int left, width;
  };
  for (const Span span : {Span{0, 1}, Span{0, 300}, Span{17, 1}, Span{255, 2}, Span{4093, 530},
                          Span{9999, 1}, Span{9700, 300}, Span{0, 10000}}) {
    int rows = 0, mismatches = 0;
    DecodeJpegColumns(file, span.left, span.width, [&](int y, const render::Pixel* pixels) {
      EXPECT_EQ(y, rows);
      ++rows;
      for (int x = 0; x < span.width; ++x) mismatches += pixels[x] != whole.At(span.left + x, y);
    });
    EXPECT_EQ(rows, whole.Height()) << span.left << "+" << span.width;
    EXPECT_EQ(mismatches, 0) << span.left << "+" << span.width;
  }
  const auto none = [](int, const render::Pixel*) { ADD_FAILURE() << "a row for no columns"; };
  for (const Span span : {Span{-1, 2}, Span{9999, 2}, Span{10000, 1}, Span{0, 0}}) {
    EXPECT_THROW(DecodeJpegColumns(file, span.left, span.width, none), std::out_of_range)
        << span.left << "+" << span.width;
  }
}

TEST(Decode, DamagedJpegColumnsAreAnError) {
  const std::vector<std::byte> good = Copy("Form4.Image2");
  const std::vector<std::byte> truncated(good.begin(), good.begin() + good.size() / 3);
  const auto ignore = [](int, const render::Pixel*) {};
  for (const auto& bad : {std::vector<std::byte>{}, truncated}) {
    EXPECT_THROW(DecodeJpegColumns(bad, 0, 16, ignore), std::runtime_error) << bad.size();
  }
  EXPECT_THROW(ReadJpegSize(std::vector<std::byte>(100, std::byte{1})), std::runtime_error);
  EXPECT_EQ(ReadJpegSize(truncated).width, 10000);
}

}  // namespace
}  // namespace talvek::assets
