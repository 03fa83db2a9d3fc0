#include "render/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace talvek::render {

namespace {

constexpr int kDotsPerInch = 96;
constexpr char32_t kReplacement = 0xfffd;
constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kLastPrintable = 0x7e;

// Decodes one UTF-8 sequence at text[pos] and advances pos. A malformed sequence yields U+FFFD
// and consumes at least one byte, so a bad string still draws and never stalls.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((lead & 0xe0) == 0xc0) {
    length = 2, cp = lead & 0x1f, minimum = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3, cp = lead & 0x0f, minimum = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  for (std::size_t i = 1; i < static_cast<std::size_t>(length); ++i) {
    if (pos + i >= text.size() || (static_cast<unsigned char>(text[pos + i]) & 0xc0) != 0x80) {
      pos += i;  // a cut-off sequence is one replacement, up to the byte that broke it
      return kReplacement;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3f);
  }
  if (cp < minimum || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
    ++pos;
    return kReplacement;
  }
  pos += static_cast<std::size_t>(length);
  return cp;
}

// Blends `src` over `dst` by coverage 1..254, red and blue in one multiply and green in
// another: the fields cannot disturb each other because each blended field stays in 0..255.
inline Pixel Blend(Pixel dst, Pixel src, std::uint32_t coverage) {
  const std::uint32_t a = coverage + (coverage >> 7);  // 0..255 onto 0..256
  const std::uint32_t dstRb = dst & 0xff00ffu;
  const std::uint32_t dstG = dst & 0x00ff00u;
  const std::uint32_t rb = (dstRb + ((((src & 0xff00ffu) - dstRb) * a) >> 8)) & 0xff00ffu;
  const std::uint32_t g = (dstG + ((((src & 0x00ff00u) - dstG) * a) >> 8)) & 0x00ff00u;
  return rb | g;
}

struct Glyph {
  int left = 0;  // from the pen position to the first column of the mask
  int top = 0;   // from the baseline up to the first row of the mask
  int width = 0;
  int height = 0;
  int advance = 0;         // in whole pixels
  std::size_t offset = 0;  // first coverage byte in the size's mask store
};

// Everything rendered at one point size. Masks live in one store, addressed by offset, so
// that caching a new glyph never invalidates the ones already handed out.
struct SizeCache {
  int pointSize = 0;
  int ascender = 0;
  int cellHeight = 0;
  std::array<int, 256> latin{};  // glyph index + 1 for code points below 256, 0 if not cached
  std::unordered_map<char32_t, int> others;
  std::vector<Glyph> glyphs;
  std::vector<std::uint8_t> coverage;
};

}  // namespace

struct Typeface::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::filesystem::path filePath;
  std::string fileName;  // the path as UTF-8, for messages
  std::vector<char>
      fileBytes;       // the face's file, which FreeType reads for as long as the face lives
  int activeSize = 0;  // point size the face is set to
  std::vector<SizeCache> sizes;

  ~Impl() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }

  void SelectSize(int pointSize) {
    if (activeSize == pointSize) return;
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pointSize) * 64, kDotsPerInch,
                         kDotsPerInch) != 0) {
      throw std::runtime_error("typeface: cannot set size " + std::to_string(pointSize) + " of " +
                               fileName);
    }
    activeSize = pointSize;
  }

  SizeCache& Size(int pointSize) {
    // Sizes below one point would make FreeType fail; the game uses 8 to 36.
    pointSize = std::clamp(pointSize, 1, 1000);
    for (SizeCache& cache : sizes) {
      if (cache.pointSize == pointSize) return cache;
    }
    SelectSize(pointSize);
    SizeCache& cache = sizes.emplace_back();
    cache.pointSize = pointSize;
    const FT_Size_Metrics& metrics = face->size->metrics;
    cache.ascender = static_cast<int>((metrics.ascender + 32) >> 6);
    const int descender = static_cast<int>((-metrics.descender + 32) >> 6);
    cache.cellHeight = cache.ascender + descender;
    // Every text of the game is printable ASCII. Its glyphs come with the size, so that once a
    // size has been used no frame renders or stores a glyph: drawing never allocates.
    for (char32_t cp = kFirstPrintable; cp <= kLastPrintable; ++cp) GlyphOf(cache, cp);
    return cache;
  }

  const Glyph& GlyphOf(SizeCache& cache, char32_t cp) {
    int* slot = nullptr;
    if (cp < cache.latin.size()) {
      slot = &cache.latin[cp];
    } else {
      slot = &cache.others[cp];
    }
    if (*slot == 0) {
      cache.glyphs.push_back(Render(cache, cp));
      *slot = static_cast<int>(cache.glyphs.size());
    }
    return cache.glyphs[static_cast<std::size_t>(*slot - 1)];
  }

  // A glyph that FreeType cannot render becomes an empty one with no advance: a text is never
  // worth failing a frame for.
  Glyph Render(SizeCache& cache, char32_t cp) {
    SelectSize(cache.pointSize);
    Glyph glyph;
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return glyph;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.offset = cache.coverage.size();
    for (int row = 0; row < glyph.height; ++row) {
      const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
      cache.coverage.insert(cache.coverage.end(), source, source + glyph.width);
    }
    return glyph;
  }
};

// The file is read whole through the standard library, which opens wide paths on Windows,
// where FreeType's own fopen would take the path in the system's code page.
Typeface::Typeface(const FaceFile& face) : impl_(std::make_unique<Impl>()) {
  impl_->filePath = face.path;
  const std::u8string utf8 = face.path.u8string();
  impl_->fileName.assign(utf8.begin(), utf8.end());
  const std::string& name = impl_->fileName;
  std::ifstream in(face.path, std::ios::binary);
  if (in)
    impl_->fileBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in || impl_->fileBytes.empty()) throw std::runtime_error("typeface: cannot read " + name);
  if (FT_Init_FreeType(&impl_->library) != 0 ||
      FT_New_Memory_Face(impl_->library, reinterpret_cast<const FT_Byte*>(impl_->fileBytes.data()),
                         static_cast<FT_Long>(impl_->fileBytes.size()), face.index,
                         &impl_->face) != 0) {
    throw std::runtime_error("typeface: cannot load a face from " + name);
  }
  if (FT_Select_Charmap(impl_->face, FT_ENCODING_UNICODE) != 0)
    throw std::runtime_error("typeface: the face in " + name + " has no Unicode character map");
}

Typeface::~Typeface() = default;

const std::filesystem::path& Typeface::FilePath() const {
  return impl_->filePath;
}

int Typeface::TextWidth(int pointSize, std::string_view text) {
  SizeCache& cache = impl_->Size(pointSize);
  int width = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    width += impl_->GlyphOf(cache, NextCodePoint(text, pos)).advance;
  }
  return width;
}

int Typeface::CellHeight(int pointSize) {
  return impl_->Size(pointSize).cellHeight;
}

int Typeface::DrawText(Pixel* pixels, int pitch, int clipLeft, int clipTop, int clipRight,
                       int clipBottom, int x, int y, int pointSize, Pixel pixel,
                       std::string_view text) {
  SizeCache& cache = impl_->Size(pointSize);
  // Positions in 64 bits: a text placed near the edge of the int range must not overflow.
  const std::int64_t baseline = std::int64_t{y} + cache.ascender;
  std::int64_t penX = x;
  for (std::size_t pos = 0; pos < text.size();) {
    const Glyph& glyph = impl_->GlyphOf(cache, NextCodePoint(text, pos));
    const std::int64_t left = penX + glyph.left;
    const std::int64_t top = baseline - glyph.top;
    penX += glyph.advance;
    const std::int64_t x0 = std::max<std::int64_t>(left, clipLeft);
    const std::int64_t x1 = std::min<std::int64_t>(left + glyph.width, clipRight);
    const std::int64_t y0 = std::max<std::int64_t>(top, clipTop);
    const std::int64_t y1 = std::min<std::int64_t>(top + glyph.height, clipBottom);
    if (x0 >= x1 || y0 >= y1) continue;
    for (std::int64_t row = y0; row < y1; ++row) {
      const std::uint8_t* mask = cache.coverage.data() + glyph.offset +
                                 static_cast<std::size_t>((row - top) * glyph.width + (x0 - left));
      Pixel* out = pixels + row * pitch + x0;
      for (std::int64_t column = x0; column < x1; ++column, ++mask, ++out) {
        const std::uint32_t coverage = *mask;
        if (coverage == 255) {
          *out = pixel;
        } else if (coverage != 0) {
          *out = Blend(*out, pixel, coverage);
        }
      }
    }
  }
  return static_cast<int>(std::clamp<std::int64_t>(penX - x, 0, INT32_MAX));
}

}  // namespace talvek::render
