/*
 * Encodes an Image completely in memory, as a bitmap or a JPEG, before the output file is opened.
 * Both encoders end in WriteFile, which replaces an existing file and throws with the path if the
 * stream has failed after the write. The bitmap is built byte by byte, while the JPEG comes from
 * libjpeg, whose calls depend on their present order.
 */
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

}  // namespace talvek::artgen
