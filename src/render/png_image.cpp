// PNG decoding and encoding with libspng.
#include "render/png_image.h"

#include <spng.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "render/image_file.h"

namespace pinmark {

namespace {

// Converts between PNG bytes and RgbaImage through libspng. Both public decoders go through
// decodePng and differ only in the Alpha mode, which decides whether colours are multiplied by
// alpha and whether 16-bit samples are read at full depth. The encoder writes the image's bytes as
// they are. Each call makes its own context, owned by Ctx, so every early return releases it, and
// failures come back as a Result with a message.
struct CtxFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxFree>;

enum class Alpha { Premultiplied, Straight };

Result<RgbaImage> decodePng(std::span<const uint8_t> data, Alpha mode) {
  using R = Result<RgbaImage>;
  if (data.empty()) return R::fail("not a PNG file");
  Ctx ctx(spng_ctx_new(0));
  if (!ctx) return R::fail("out of memory");
  spng_set_image_limits(ctx.get(), kMaxPngDimension, kMaxPngDimension);
  // No chunk, and no sum of cached ancillary chunks, larger than a crosshair file may be.
  spng_set_chunk_limits(ctx.get(), kMaxImageFileBytes, kMaxImageFileBytes);
  if (spng_set_png_buffer(ctx.get(), data.data(), data.size()) != 0) {
    return R::fail("not a PNG file");
  }
  spng_ihdr ihdr{};
  if (spng_get_ihdr(ctx.get(), &ihdr) != 0) return R::fail("not a PNG file");
  // Bounds the allocations below: at most 4096 * 4096 pixels, so the size products cannot
  // overflow.
  if (ihdr.width == 0 || ihdr.height == 0 || ihdr.width > kMaxPngDimension ||
      ihdr.height > kMaxPngDimension) {
    return R::fail("picture too large");
  }

  // Premultiplying needs the low bytes of 16-bit samples; straight output drops them, so it
  // decodes to 8 bits directly.
  const bool wide = ihdr.bit_depth == 16 && mode == Alpha::Premultiplied;
  const int fmt = wide ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
  size_t len = 0;
  if (spng_decoded_image_size(ctx.get(), fmt, &len) != 0) return R::fail("not a PNG file");
  const size_t pixels = static_cast<size_t>(ihdr.width) * ihdr.height;
  // The decoder writes len bytes into a buffer sized from pixels, so the two must agree exactly.
  if (len != pixels * (wide ? 8 : 4)) return R::fail("not a PNG file");

  RgbaImage img(ihdr.width, ihdr.height);
  uint8_t* out = img.data();
  if (wide) {
    std::vector<uint16_t> buf(pixels * 4);
    if (spng_decode_image(ctx.get(), buf.data(), len, fmt, SPNG_DECODE_TRNS) != 0) {
      return R::fail("corrupt PNG file");
    }
    // The largest product, 65535 * 65535, still fits in 32 unsigned bits.
    for (size_t i = 0; i < pixels * 4; i += 4) {
      const uint32_t a = buf[i + 3];
      for (size_t k = 0; k < 3; ++k)
        out[i + k] = static_cast<uint8_t>((buf[i + k] * a / 65535) >> 8);
      out[i + 3] = static_cast<uint8_t>(a >> 8);
    }
  } else {
    if (spng_decode_image(ctx.get(), out, len, fmt, SPNG_DECODE_TRNS) != 0) {
      return R::fail("corrupt PNG file");
    }
    // Straight mode fails the condition at once and leaves the samples untouched. Otherwise C =
    // 200 with A = 128 gives 200 * 257 * 128 / 255 = 25800, and 25800 >> 8 = 100.
    for (size_t i = 0; i < pixels * 4 && mode == Alpha::Premultiplied; i += 4) {
      const uint32_t a = out[i + 3];
      if (a == 255) continue;  // trunc(C * 257 / 256) is C
      for (size_t k = 0; k < 3; ++k)
        out[i + k] = static_cast<uint8_t>((out[i + k] * 257u * a / 255) >> 8);
    }
  }
  return img;
}

}  // namespace

Result<RgbaImage> decodePngPremultiplied(std::span<const uint8_t> data) {
  return decodePng(data, Alpha::Premultiplied);
}

Result<RgbaImage> decodePngStraight(std::span<const uint8_t> data) {
  return decodePng(data, Alpha::Straight);
}

Result<std::vector<uint8_t>> encodePngRgba(const RgbaImage& img) {
  using R = Result<std::vector<uint8_t>>;
  // The upper bound is PNG's own limit for a side, and keeps the casts to uint32_t below lossless.
  if (img.width() <= 0 || img.height() <= 0 || img.width() > 0x7FFFFFFF ||
      img.height() > 0x7FFFFFFF) {
    return R::fail("cannot write an empty picture");
  }
  Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return R::fail("out of memory");
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<uint32_t>(img.width());
  ihdr.height = static_cast<uint32_t>(img.height());
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  if (spng_set_ihdr(ctx.get(), &ihdr) != 0) return R::fail("cannot encode PNG");
  // SPNG_FMT_PNG takes the pixels in the layout the header declares, so it must stay 8-bit RGBA to
  // match img; finalizing writes the end chunk.
  if (spng_encode_image(ctx.get(), img.data(), img.bytes().size(), SPNG_FMT_PNG,
                        SPNG_ENCODE_FINALIZE) != 0) {
    return R::fail("cannot encode PNG");
  }
  size_t len = 0;
  int err = 0;
  // The buffer now belongs to this function, not the context, and is released with free once
  // copied.
  void* buf = spng_get_png_buffer(ctx.get(), &len, &err);
  if (buf == nullptr || err != 0) {
    std::free(buf);
    return R::fail("cannot encode PNG");
  }
  std::vector<uint8_t> png(static_cast<uint8_t*>(buf), static_cast<uint8_t*>(buf) + len);
  std::free(buf);
  return png;
}

}  // namespace pinmark
