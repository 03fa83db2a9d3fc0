#include "assets/decode.h"

// jpeglib.h needs FILE declared before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace talvek::assets {
namespace {

std::uint32_t Read32(std::span<const std::byte> file, std::size_t at) {
  return std::to_integer<std::uint32_t>(file[at]) |
         std::to_integer<std::uint32_t>(file[at + 1]) << 8 |
         std::to_integer<std::uint32_t>(file[at + 2]) << 16 |
         std::to_integer<std::uint32_t>(file[at + 3]) << 24;
}

std::uint16_t Read16(std::span<const std::byte> file, std::size_t at) {
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(file[at]) |
                                    std::to_integer<unsigned>(file[at + 1]) << 8);
}

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to
// the decoder's entry with the message kept. Only plain data lives between the setjmp and the
// longjmp, so nothing is skipped that needs destroying.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void ExitOnError(j_common_ptr cinfo) {
  auto* error = reinterpret_cast<JpegError*>(cinfo->err);
  error->manager.format_message(cinfo, error->message);
  std::longjmp(error->jump, 1);
}

// A warning means damaged data (a truncated file, a corrupt segment) that libjpeg would
// patch over with grey; a picture of the game is never damaged, so it counts as an error.
void FailOnWarning(j_common_ptr cinfo, int level) {
  if (level < 0) ExitOnError(cinfo);
}

struct Header {
  int width;
  int height;
};

// Decodes into `pixels`, sized from the header, and reports the size in `header`.
// Returns false with the message in `error.message` on failure.
bool DecodeJpegInto(const unsigned char* data, unsigned long size,
                    std::vector<render::Pixel>& pixels, Header& header, JpegError& error) {
  jpeg_decompress_struct cinfo;
  cinfo.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = ExitOnError;
  error.manager.emit_message = FailOnWarning;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  // Little-endian BGRX is the byte order of an XRGB pixel, so libjpeg writes the picture's
  // rows straight into place.
  cinfo.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&cinfo);
  header = {static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height)};
  pixels.resize(static_cast<std::size_t>(header.width) * header.height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(
        pixels.data() + static_cast<std::size_t>(cinfo.output_scanline) * header.width);
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// libjpeg fills the padding byte; the surface's pixels keep it clear.
void ClearPadding(render::Pixel* pixels, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) pixels[i] &= 0x00ffffffu;
}

// Hands libjpeg the error handling above; the caller sets the jump point before any libjpeg
// call that can fail.
void UseErrors(jpeg_decompress_struct& cinfo, JpegError& error) {
  cinfo.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = ExitOnError;
  error.manager.emit_message = FailOnWarning;
}

void UseSource(jpeg_decompress_struct& cinfo, std::span<const std::byte> file) {
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(file.data()),
               static_cast<unsigned long>(file.size()));
}

}  // namespace

render::Picture DecodeBitmap(std::span<const std::byte> file) {
  if (file.size() < 54 || file[0] != std::byte{'B'} || file[1] != std::byte{'M'}) {
    throw std::runtime_error("not a bitmap file");
  }
  const std::uint32_t offset = Read32(file, 10);
  const int width = static_cast<int>(Read32(file, 18));
  const int signedHeight = static_cast<std::int32_t>(Read32(file, 22));
  const int height = signedHeight < 0 ? -signedHeight : signedHeight;
  if (Read32(file, 14) < 40 || Read16(file, 28) != 24 || Read32(file, 30) != 0 || width <= 0 ||
      height == 0) {
    throw std::runtime_error("bitmap is not 24-bit uncompressed");
  }
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  if (offset + rowBytes * height > file.size()) throw std::runtime_error("bitmap is truncated");
  std::vector<render::Pixel> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const int fileRow = signedHeight > 0 ? height - 1 - y : y;  // positive height: bottom-up
    const std::byte* in = file.data() + offset + rowBytes * fileRow;
    render::Pixel* out = pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x, in += 3) {
      out[x] = render::RgbPixel(std::to_integer<std::uint8_t>(in[2]),
                                std::to_integer<std::uint8_t>(in[1]),
                                std::to_integer<std::uint8_t>(in[0]));
    }
  }
  return render::Picture::Keyed(width, height, std::move(pixels));
}

render::Picture DecodeJpeg(std::span<const std::byte> file) {
  std::vector<render::Pixel> pixels;
  Header header{};
  JpegError error{};
  if (!DecodeJpegInto(reinterpret_cast<const unsigned char*>(file.data()),
                      static_cast<unsigned long>(file.size()), pixels, header, error)) {
    throw std::runtime_error(std::string("cannot decode JPEG: ") + error.message);
  }
  ClearPadding(pixels.data(), pixels.size());
  return render::Picture::Opaque(header.width, header.height, std::move(pixels));
}

PictureSize ReadJpegSize(std::span<const std::byte> file) {
  JpegError error{};
  jpeg_decompress_struct cinfo{};
  UseErrors(cinfo, error);
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&cinfo);
    throw std::runtime_error(std::string("cannot read JPEG: ") + error.message);
  }
  UseSource(cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  const PictureSize size{static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height)};
  jpeg_destroy_decompress(&cinfo);
  return size;
}

// libjpeg starts a crop at a block column and treats the crop's edges as the picture's edges
// when it smooths the colour planes, which changes the pixels next to a cut. The decoded span
// is therefore widened by a whole block column on each side where the picture goes on, and
// only the middle is handed over.
void DecodeJpegColumns(std::span<const std::byte> file, int left, int width, RowHandler row) {
  JpegError error{};
  jpeg_decompress_struct cinfo{};
  UseErrors(cinfo, error);
  std::exception_ptr failure;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&cinfo);
    throw std::runtime_error(std::string("cannot decode JPEG: ") + error.message);
  }
  UseSource(cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  const int imageWidth = static_cast<int>(cinfo.image_width);
  if (left < 0 || width < 1 || left > imageWidth - width) {
    jpeg_destroy_decompress(&cinfo);
    throw std::out_of_range("JPEG columns outside the picture");
  }
  cinfo.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&cinfo);
  const int margin = cinfo.max_h_samp_factor * DCTSIZE;
  JDIMENSION cropLeft = static_cast<JDIMENSION>(std::max(left - margin, 0));
  JDIMENSION cropWidth =
      static_cast<JDIMENSION>(std::min(left + width + margin, imageWidth)) - cropLeft;
  jpeg_crop_scanline(&cinfo, &cropLeft, &cropWidth);
  JSAMPARRAY scanline = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                   JPOOL_IMAGE, cropWidth * 4, 1);
  auto* pixels =
      reinterpret_cast<render::Pixel*>(scanline[0]) + (left - static_cast<int>(cropLeft));
  while (cinfo.output_scanline < cinfo.output_height && !failure) {
    const int y = static_cast<int>(cinfo.output_scanline);
    jpeg_read_scanlines(&cinfo, scanline, 1);
    ClearPadding(pixels, static_cast<std::size_t>(width));
    try {
      row(y, pixels);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (!failure) jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace talvek::assets
