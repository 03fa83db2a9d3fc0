/*
 * Checks the embedded pictures against the catalogue, first as raw files and then as decoded
 * pixels. The raw checks read sizes and formats straight from the bitmap and JPEG headers, without
 * the decoder, so a decoder fault cannot hide a wrong file. The pixel checks take pictures from
 * the shared store and look at how the key colour lies in them: flood fills tell background from
 * holes, and a scan of the edges finds pixels too close to the key. The parameterised tests run
 * once per entry, the bitmap ones on keyed pictures alone.
 */
#include "assets/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/embedded.h"
#include "render/colour.h"
#include "tests/assets/support.h"

namespace talvek::assets {

// Names the entry in test output.
void PrintTo(const CatalogueEntry& entry, std::ostream* os) {
  *os << entry.name;
}

namespace {

using testing::Store;

std::uint8_t Byte(std::span<const std::byte> file, std::size_t at) {
  return std::to_integer<std::uint8_t>(file[at]);
}
// Puts the lowest byte first, as bitmaps store numbers: 36 00 01 00 in hex gives 0x00010036. The
// last byte is widened to unsigned before the shift, because as a signed int a value of 0x80 or
// more would reach the sign bit. The caller must make sure that four bytes are there, as the span
// does not check.
std::uint32_t Le32(std::span<const std::byte> file, std::size_t at) {
  return Byte(file, at) | Byte(file, at + 1) << 8 | Byte(file, at + 2) << 16 |
         std::uint32_t{Byte(file, at + 3)} << 24;
}
// JPEG numbers have the high byte first: ff d8 gives 0xffd8.
int Be16(std::span<const std::byte> file, std::size_t at) {
  return Byte(file, at) << 8 | Byte(file, at + 1);
}

render::Pixel KeyPixel(KeyColour key) {
  return render::RgbPixel(key.r, key.g, key.b);
}

class CatalogueEntryTest : public ::testing::TestWithParam<CatalogueEntry> {};

TEST_P(CatalogueEntryTest, FileHasItsKindAndSize) {
  const CatalogueEntry& entry = GetParam();
  const auto file = EmbeddedFile(entry.name);
  ASSERT_TRUE(file) << entry.name << " is not embedded";
  const std::span<const std::byte> f = *file;
  if (entry.kind == Kind::Bitmap) {
    // The file header takes 14 bytes and the info header 40; the fixed offsets below lie inside
    // them.
    ASSERT_GE(f.size(), 54u);
    EXPECT_EQ(Byte(f, 0), 'B');
    EXPECT_EQ(Byte(f, 1), 'M');
    EXPECT_EQ(Le32(f, 18), static_cast<std::uint32_t>(entry.width));
    EXPECT_EQ(Le32(f, 22), static_cast<std::uint32_t>(entry.height));  // bottom-up
    EXPECT_EQ(Byte(f, 28), 24) << "bits per pixel";
    EXPECT_EQ(Le32(f, 30), 0u) << "compression";
    // Rows are padded to a multiple of four bytes: a width of 10 needs 30 bytes and takes (30 + 3)
    // & ~3 = 32.
    const std::size_t rowBytes = (entry.width * 3u + 3u) & ~3u;
    // The size must come out exactly, so neither missing rows nor trailing bytes pass.
    EXPECT_EQ(f.size(), Le32(f, 10) + rowBytes * entry.height);
    return;
  }
  // A JPEG: walk the markers to the frame header, which must be the baseline one.
  ASSERT_EQ(Be16(f, 0), 0xffd8);
  // The two bytes of the start marker carry no length, so the walk begins after them.
  std::size_t at = 2;
  int frameMarker = 0;
  // The bound keeps the marker and its length inside the file. If no frame header turns up,
  // frameMarker stays 0 and the last check fails.
  while (at + 4 <= f.size() && frameMarker == 0) {
    ASSERT_EQ(Byte(f, at), 0xff);
    const int marker = Byte(f, at + 1);
    // c4, c8 and cc lie in the range of the frame headers but are not frame headers.
    if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
      frameMarker = marker;
      // Marker, length and sample precision take five bytes, so the height comes at 5, the width
      // at 7 and the component count at 9.
      EXPECT_EQ(Be16(f, at + 5), entry.height);
      EXPECT_EQ(Be16(f, at + 7), entry.width);
      EXPECT_EQ(Byte(f, at + 9), 3) << "colour components";
    }
    // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
    at += 2 + Be16(f, at + 2);
  }
  EXPECT_EQ(frameMarker, 0xc0) << "not a baseline JPEG";
}

TEST_P(CatalogueEntryTest, DecodesToItsSizeAndKeyColour) {
  const CatalogueEntry& entry = GetParam();
  const render::Picture& picture = Store().Get(entry.name);
  EXPECT_EQ(picture.Width(), entry.width);
  EXPECT_EQ(picture.Height(), entry.height);
  EXPECT_EQ(picture.IsKeyed(), entry.kind == Kind::Bitmap);
  if (entry.kind == Kind::Bitmap) {
    // The bottom left corner must be background, and its colour must agree with both the catalogue
    // and the picture's own key.
    EXPECT_EQ(picture.At(0, entry.height - 1), KeyPixel(entry.key));
    EXPECT_EQ(picture.KeyPixel(), KeyPixel(entry.key));
  }
}

// Key colour inside an object shows as holes in the game: every key area that the background
// does not reach must be a deliberate opening, not a pinhole.
class BitmapEntryTest : public ::testing::TestWithParam<CatalogueEntry> {};

std::vector<CatalogueEntry> Bitmaps() {
  std::vector<CatalogueEntry> bitmaps;
  for (const CatalogueEntry& entry : kCatalogue) {
    if (entry.kind == Kind::Bitmap) bitmaps.push_back(entry);
  }
  return bitmaps;
}

TEST_P(BitmapEntryTest, HasNoPinholes) {
  const CatalogueEntry& entry = GetParam();
  const render::Picture& picture = Store().Get(entry.name);
  const int w = picture.Width(), h = picture.Height();
  const render::Pixel key = picture.KeyPixel();
  std::vector<int> component(static_cast<std::size_t>(w) * h, -1);
  std::vector<int> stack;
  // Starts at the whole area, so that a picture with no enclosed key area keeps a large value and
  // passes.
  int smallest = w * h;
  int next = 0;
  for (int start = 0; start < w * h; ++start) {
    if (component[start] >= 0 || picture.At(start % w, start / w) != key) continue;
    bool reachesBorder = false;
    int size = 0;
    stack.assign(1, start);
    // Pixels are marked when pushed, not when popped, so none enters the stack twice and size
    // counts each once.
    component[start] = next;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      ++size;
      const int x = i % w, y = i / w;
      reachesBorder |= x == 0 || y == 0 || x == w - 1 || y == h - 1;
      // Only sides connect, not corners: a hole that meets the background just diagonally still
      // counts as enclosed.
      const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& n : neighbours) {
        // Must come before the index is formed, as x = -1 would otherwise land on the end of the
        // row above.
        if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
        const int j = n[1] * w + n[0];
        if (component[j] < 0 && picture.At(n[0], n[1]) == key) {
          component[j] = next;
          stack.push_back(j);
        }
      }
    }
    if (!reachesBorder) smallest = std::min(smallest, size);
    ++next;
  }
  // An enclosed area of 25 pixels passes as an opening; one of 24 fails.
  EXPECT_GE(smallest, 25) << entry.name << " has an enclosed key area of " << smallest << " pixels";
}

// The edge of an object is composited over a dark backing, never over the key colour: no
// pixel next to the background may look almost like the background.
TEST_P(BitmapEntryTest, HasNoKeyFringe) {
  const CatalogueEntry& entry = GetParam();
  const render::Picture& picture = Store().Get(entry.name);
  const render::Pixel key = picture.KeyPixel();
  const auto channel = [](render::Pixel p, int shift) {
    return static_cast<int>((p >> shift) & 0xff);
  };
  int fringe = 0;
  // Leaves out the outermost rows and columns so that all four neighbours exist.
  for (int y = 1; y + 1 < picture.Height(); ++y) {
    for (int x = 1; x + 1 < picture.Width(); ++x) {
      const render::Pixel p = picture.At(x, y);
      if (p == key) continue;
      const bool edge = picture.At(x - 1, y) == key || picture.At(x + 1, y) == key ||
                        picture.At(x, y - 1) == key || picture.At(x, y + 1) == key;
      if (!edge) continue;
      // The largest difference in a single channel. With a key of 255, 0, 255, a pixel of 230, 20,
      // 250 differs by 25, 20 and 5, so its distance is 25 and it counts as fringe.
      int distance = 0;
      for (int shift : {0, 8, 16})
        distance = std::max(distance, std::abs(channel(p, shift) - channel(key, shift)));
      fringe += distance < 40;
    }
  }
  EXPECT_EQ(fringe, 0) << entry.name << " has edge pixels close to its key colour";
}

// Test names may hold only letters, digits and underscores, so the dot in an entry's name is
// replaced.
std::string TestName(const ::testing::TestParamInfo<CatalogueEntry>& info) {
  std::string name(info.param.name);
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueEntryTest, ::testing::ValuesIn(kCatalogue), TestName);
INSTANTIATE_TEST_SUITE_P(Catalogue, BitmapEntryTest, ::testing::ValuesIn(Bitmaps()), TestName);

// The warp flash shows for two ticks only: it must read at a glance, a bright burst that
// fills its frame, reaches each of its sides and leaves the key colour only around itself.
TEST(WarpFlash, FillsItsFrameAsOneBrightBurst) {
  const render::Picture& flash = Store().Get("Form4.Image23");
  const int w = flash.Width(), h = flash.Height();
  const render::Pixel key = flash.KeyPixel();
  std::vector<char> outside(static_cast<std::size_t>(w) * h, 0);
  std::vector<int> stack;
  // Fills inwards from all four sides. The corners go in twice and other pixels may too; the check
  // after the pop drops repeats.
  for (int x = 0; x < w; ++x) stack.insert(stack.end(), {x, (h - 1) * w + x});
  for (int y = 0; y < h; ++y) stack.insert(stack.end(), {y * w, y * w + w - 1});
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    const int x = i % w, y = i / w;
    if (outside[i] || flash.At(x, y) != key) continue;
    outside[i] = 1;
    if (x > 0) stack.push_back(i - 1);
    if (x + 1 < w) stack.push_back(i + 1);
    if (y > 0) stack.push_back(i - w);
    if (y + 1 < h) stack.push_back(i + w);
  }
  // Turns an sRGB channel into linear light, because luminance can only be averaged there: 128
  // becomes about 0.22, not 0.5.
  const auto linear = [](unsigned c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  int solid = 0, enclosedKey = 0;
  // Start values beyond the opposite sides, so that the first solid pixel replaces all four.
  int left = w, right = -1, top = h, bottom = -1;
  double luminance = 0.0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const render::Pixel p = flash.At(x, y);
      if (p == key) {
        enclosedKey += !outside[static_cast<std::size_t>(y) * w + x];
        continue;
      }
      ++solid;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
      luminance += 0.2126 * linear((p >> 16) & 0xff) + 0.7152 * linear((p >> 8) & 0xff) +
                   0.0722 * linear(p & 0xff);
    }
  }
  EXPECT_EQ(enclosedKey, 0) << "key colour inside the burst";
  EXPECT_GE(static_cast<double>(solid) / (w * h), 0.75) << "the burst leaves its frame empty";
  // The mean is over the solid pixels alone, so the background does not darken it.
  EXPECT_GE(luminance / solid, 0.3) << "the burst is too dim to read at a glance";
  const int reach = 10;  // pixels short of each side
  // With a width of 100, the burst must begin at column 10 or before and end at 89 or after.
  EXPECT_LE(left, reach);
  EXPECT_GE(right, w - 1 - reach);
  EXPECT_LE(top, reach);
  EXPECT_GE(bottom, h - 1 - reach);
}

TEST(Catalogue, EmbedsEveryPictureOnce) {
  for (const CatalogueEntry& entry : kCatalogue) {
    EXPECT_TRUE(EmbeddedFile(entry.name)) << entry.name;
  }
  // Lookups must fail for a number that is not there and for a name with an extension added.
  EXPECT_FALSE(EmbeddedFile("Form3.Image99"));
  EXPECT_FALSE(EmbeddedFile("Form3.Image5.bmp"));
}

// The title window and the sprite store hold the same second logo.
TEST(Catalogue, TitleWindowShowsTheSecondLogo) {
  const auto a = *EmbeddedFile("Form1.Image4");
  const auto b = *EmbeddedFile("Form3.Image4");
  // Given both ends, the comparison also fails when the lengths differ.
  EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
}

}  // namespace
}  // namespace talvek::assets
