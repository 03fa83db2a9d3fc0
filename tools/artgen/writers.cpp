#include "tools/artgen/writers.h"

// jpeglib.h needs FILE declared before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace talvek::artgen {
namespace {

// Low byte first, as the bitmap format requires, whatever the byte order of the host: Put32 turns
// 54 into 36 00 00 00 in hex.
void Put16(std::vector<unsigned char>& out, unsigned v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}

void Put32(std::vector<unsigned char>& out, unsigned v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

void WriteFile(const std::string& path, const unsigned char* data, std::size_t size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // A failed open is caught here too, because writing to a failed stream leaves it failed.
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WriteBitmap(const std::string& path, const Image& image) {
  // Rows are padded to a multiple of four bytes: width 5 gives 15 bytes of pixels, rounded up to
  // 16, and width 4 stays at 12.
  const unsigned rowBytes = (static_cast<unsigned>(image.width) * 3 + 3) & ~3u;
  const unsigned dataBytes = rowBytes * static_cast<unsigned>(image.height);
  std::vector<unsigned char> out;
  out.reserve(54 + dataBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + dataBytes);  // file size
  Put32(out, 0);               // reserved
  Put32(out, 54);              // offset of the pixels
  Put32(out, 40);              // info header size
  Put32(out, static_cast<unsigned>(image.width));
  Put32(out, static_cast<unsigned>(image.height));  // positive: bottom row first
  Put16(out, 1);                                    // planes
  Put16(out, 24);                                   // bits per pixel
  Put32(out, 0);                                    // uncompressed
  Put32(out, dataBytes);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb p = image.At(x, y);
      out.push_back(p.b);
      out.push_back(p.g);
      out.push_back(p.r);
    }
    for (unsigned pad = static_cast<unsigned>(image.width) * 3; pad < rowBytes; ++pad) {
      out.push_back(0);
    }
  }
  WriteFile(path, out.data(), out.size());
}

void WriteJpeg(const std::string& path, const Image& image, int quality, bool fineDetail) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr error{};
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  // With a null buffer, libjpeg allocates the memory itself and leaves it to the caller to free.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(image.width);
  cinfo.image_height = static_cast<JDIMENSION>(image.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so it is set first; they also reset quality and
  // sampling, so those adjustments follow.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = TRUE;
  // The defaults sample luma 2x2 against 1x1 for chroma. Lowering luma to 1x1 makes all three
  // components equal, so chroma is no longer halved.
  if (fineDetail) {
    cinfo.comp_info[0].h_samp_factor = 1;
    cinfo.comp_info[0].v_samp_factor = 1;
  }
  jpeg_start_compress(&cinfo, TRUE);
  // Rows go to libjpeg in place, as packed three-byte samples, so padding in Rgb would shift the
  // colours.
  static_assert(sizeof(Rgb) == 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(
        reinterpret_cast<const JSAMPLE*>(&image.pixels[cinfo.next_scanline * image.width]));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  // Finishing flushes the last bytes and sets the final buffer and size, so both are read only
  // after this.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  WriteFile(path, buffer, size);
  std::free(buffer);
}

namespace {

// An image as an icon stores it uncompressed: a bitmap info header whose height counts both
// masks, the colour pixels from the bottom row up as B, G, R, A, then the 1-bit mask of the
// transparent pixels that programs without alpha use, each of its rows padded to 32 bits.
std::vector<unsigned char> IconBitmap(const IcoImage& image) {
  const auto side = static_cast<unsigned>(image.side);
  const unsigned maskRow = (side + 31) / 32 * 4;
  std::vector<unsigned char> out;
  Put32(out, 40);
  Put32(out, side);
  Put32(out, side * 2);
  Put16(out, 1);   // planes
  Put16(out, 32);  // bits per pixel
  Put32(out, 0);   // uncompressed
  Put32(out, side * side * 4 + maskRow * side);
  for (int field = 0; field < 4; ++field) Put32(out, 0);  // resolution and palette: none
  for (unsigned y = side; y-- > 0;) {
    for (unsigned x = 0; x < side; ++x) {
      const unsigned char* p = &image.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
  }
  for (unsigned y = side; y-- > 0;) {
    std::vector<unsigned char> row(maskRow, 0);
    for (unsigned x = 0; x < side; ++x) {
      if (image.rgba[(static_cast<std::size_t>(y) * side + x) * 4 + 3] == 0)
        row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

void WriteIcon(const std::string& path, const std::vector<IcoImage>& images) {
  std::vector<std::vector<unsigned char>> bodies;
  for (const IcoImage& image : images) {
    if (image.side < 1 || image.side > 256 ||
        image.rgba.size() != static_cast<std::size_t>(image.side) * image.side * 4)
      throw std::runtime_error(path + ": no icon image of " + std::to_string(image.side));
    bodies.push_back(image.png.empty() ? IconBitmap(image) : image.png);
  }
  std::vector<unsigned char> out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, static_cast<unsigned>(images.size()));
  unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    // The side (0 stands for 256), no palette, a reserved byte, one plane, 32 bits a pixel.
    const auto side = static_cast<unsigned char>(images[i].side % 256);
    out.insert(out.end(), {side, side, 0, 0});
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, static_cast<unsigned>(bodies[i].size()));
    Put32(out, offset);
    offset += static_cast<unsigned>(bodies[i].size());
  }
  for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
  WriteFile(path, out.data(), out.size());
}

}  // namespace talvek::artgen
