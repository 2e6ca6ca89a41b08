// A turn's geometry, kept while the angle and the shape stay: which target pixels of a square
// can draw, and the exact arithmetic of blitRotated for them, so that a new colour or opacity
// only redoes the weighted sums.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <vector>

#include "render/over_transparent.h"

namespace pinmark {

struct TurnPlan {
  struct Run {
    uint16_t y = 0, x0 = 0, x1 = 0;  // target pixels x0 <= x < x1 of row y
  };

  int64_t side = 0, cx = 0, cy = 0;
  double cosA = 0, sinA = 0;
  int64_t px0 = 0;
  std::vector<double> colX, colY;  // the per-column terms of the sample positions from px0
  std::vector<Run> runs;           // every target pixel whose sample square may hold alpha
  // For each of those pixels, in the runs' order, the source pixel y * side + x of its square.
  std::vector<int32_t> sources;
};

// What of a side x side source can draw, whatever the angle: the box of pixels that may hold
// alpha, and for each pixel whether the 2 x 2 square it starts holds one.
struct TurnSource {
  int64_t side = 0;
  int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; x1 < 0 when nothing can draw
  std::vector<uint8_t> squareMayDraw;
};

// Fills source for a side x side source in which pixel i = y * side + x may hold alpha when
// mayDraw(i) is true.
template <class MayDraw>
void buildTurnSource(TurnSource& source, int64_t side, const MayDraw& mayDraw) {
  source.side = side;
  source.x0 = side, source.y0 = side, source.x1 = -1, source.y1 = -1;
  source.squareMayDraw.assign(static_cast<size_t>(side * side), 0);
  for (int64_t y = 0; y < side; ++y) {
    for (int64_t x = 0; x < side; ++x) {
      if (!mayDraw(y * side + x)) continue;
      source.x0 = x < source.x0 ? x : source.x0, source.x1 = x > source.x1 ? x : source.x1;
      source.y0 = y < source.y0 ? y : source.y0, source.y1 = y;
      // Every square with this pixel as a corner.
      for (int64_t sy = y > 0 ? y - 1 : 0; sy <= y; ++sy) {
        for (int64_t sx = x > 0 ? x - 1 : 0; sx <= x; ++sx)
          source.squareMayDraw[static_cast<size_t>(sy * side + sx)] = 1;
      }
    }
  }
}

// Fills plan for turning source by deg degrees onto a side x side target centred at
// (side / 2, side / 2): the pixels blitRotated(target, source, side / 2, side / 2, deg) works
// out there.
void buildTurnPlan(TurnPlan& plan, const TurnSource& source, double deg);

// A source pixel's four terms: alpha, then each colour sample times alpha (R, G, B).
struct CornerTerms {
  __m128d alphaRed, greenBlue;
};

// The terms of the four source pixels a target pixel samples: (x, y), (x + 1, y), (x, y + 1)
// and (x + 1, y + 1).
struct CornerQuad {
  CornerTerms c00, c10, c01, c11;
};

// Corners looked up by source pixel: corner(i) gives the terms of pixel i = y * side + x.
template <class Corner>
struct CornersByIndex {
  Corner corner;
  int64_t side;
  CornerQuad quad(int64_t i, size_t /*ordinal*/) const {
    return {corner(i), corner(i + 1), corner(i + side), corner(i + side + 1)};
  }
};

// The colour samples a source may hold other than 0; one that is 0 in every pixel (the red of
// a cyan) turns to 0 without being worked out.
struct UsedSamples {
  bool red = true, green = true, blue = true;
};

namespace turn_detail {

// One term of a corner for two target pixels, one pixel per lane.
struct PairTerms {
  __m128d alpha, red, green, blue;
};

inline PairTerms pairTerms(const CornerTerms& first, const CornerTerms& second) {
  return {_mm_unpacklo_pd(first.alphaRed, second.alphaRed),
          _mm_unpackhi_pd(first.alphaRed, second.alphaRed),
          _mm_unpacklo_pd(first.greenBlue, second.greenBlue),
          _mm_unpackhi_pd(first.greenBlue, second.greenBlue)};
}

// ((t00 * w00 + t10 * w10) + t01 * w01) + t11 * w11, lane by lane, in blitRotated's order.
inline __m128d weighted(__m128d t00, __m128d t10, __m128d t01, __m128d t11, __m128d w00,
                        __m128d w10, __m128d w01, __m128d w11) {
  return _mm_add_pd(
      _mm_add_pd(_mm_add_pd(_mm_mul_pd(t00, w00), _mm_mul_pd(t10, w10)), _mm_mul_pd(t01, w01)),
      _mm_mul_pd(t11, w11));
}

inline int lane0(__m128i v) {
  return _mm_cvtsi128_si32(v);
}
inline int lane1(__m128i v) {
  return _mm_cvtsi128_si32(_mm_srli_si128(v, 4));
}

}  // namespace turn_detail

// Lays the turned source onto a transparent target: for every pixel of plan, frame (side x side
// words, bytes B, G, R, A premultiplied) receives what blitRotated and premultipliedBgraInto give
// there, 0 where nothing draws. corners.quad(i, ordinal) gives the corners of the target pixel
// that samples from source pixel i = y * side + x and comes ordinal-th in the plan's order.
// Two target pixels are worked out at once, one per lane, each with blitRotated's operations
// in blitRotated's order, so every value is the same.
template <class Corners>
void turnOntoTransparent(const TurnPlan& plan, const Corners& corners, UsedSamples used,
                         uint32_t* frame) {
  using namespace turn_detail;
  const OverTransparent& over = overTransparent();
  const int64_t side = plan.side;
  const double* const colX = plan.colX.data();
  const double* const colY = plan.colY.data();
  const __m128d one = _mm_set1_pd(1.0), cap = _mm_set1_pd(255.0), zero = _mm_setzero_pd();
  size_t ordinal = 0;
  for (const TurnPlan::Run& run : plan.runs) {
    const double dy = static_cast<double>(int64_t{run.y} - plan.cy);
    const __m128d dySin = _mm_set1_pd(dy * plan.sinA), dyCos = _mm_set1_pd(dy * plan.cosA);
    uint32_t* const row = frame + int64_t{run.y} * side;
    for (int64_t px = run.x0; px < run.x1; px += 2) {
      // A run of odd length works its last pixel out twice.
      const bool pair = px + 1 < run.x1;
      const int64_t k0 = px - plan.px0, k1 = pair ? k0 + 1 : k0;
      const __m128d sx = _mm_sub_pd(_mm_set_pd(colX[k1], colX[k0]), dySin);
      const __m128d sy = _mm_add_pd(_mm_set_pd(colY[k1], colY[k0]), dyCos);
      // The plan holds only positions inside the source, where truncation is floor.
      const __m128i ix = _mm_cvttpd_epi32(sx), iy = _mm_cvttpd_epi32(sy);
      const __m128d fx = _mm_sub_pd(sx, _mm_cvtepi32_pd(ix));
      const __m128d fy = _mm_sub_pd(sy, _mm_cvtepi32_pd(iy));
      const __m128d gx = _mm_sub_pd(one, fx), gy = _mm_sub_pd(one, fy);
      const __m128d w00 = _mm_mul_pd(gy, gx), w10 = _mm_mul_pd(gy, fx), w01 = _mm_mul_pd(gx, fy),
                    w11 = _mm_mul_pd(fy, fx);
      const int64_t i0 = plan.sources[ordinal], i1 = plan.sources[pair ? ordinal + 1 : ordinal];
      const CornerQuad q0 = corners.quad(i0, ordinal);
      const CornerQuad q1 = corners.quad(i1, pair ? ordinal + 1 : ordinal);
      ordinal += pair ? 2 : 1;
      const PairTerms t00 = pairTerms(q0.c00, q1.c00), t10 = pairTerms(q0.c10, q1.c10),
                      t01 = pairTerms(q0.c01, q1.c01), t11 = pairTerms(q0.c11, q1.c11);
      const __m128d a = weighted(t00.alpha, t10.alpha, t01.alpha, t11.alpha, w00, w10, w01, w11);
      // min(255, sum / a) per sample. Where a is below 1 blitRotated draws nothing; the alpha
      // byte trunc(min(255, a)) is then 0, which the tables turn into a transparent word
      // whatever the samples hold (even from 0 / 0), so no pixel needs a branch.
      const __m128d r =
          used.red
              ? _mm_min_pd(
                    _mm_div_pd(weighted(t00.red, t10.red, t01.red, t11.red, w00, w10, w01, w11), a),
                    cap)
              : zero;
      const __m128d g = used.green ? _mm_min_pd(_mm_div_pd(weighted(t00.green, t10.green, t01.green,
                                                                    t11.green, w00, w10, w01, w11),
                                                           a),
                                                cap)
                                   : zero;
      const __m128d b = used.blue ? _mm_min_pd(_mm_div_pd(weighted(t00.blue, t10.blue, t01.blue,
                                                                   t11.blue, w00, w10, w01, w11),
                                                          a),
                                               cap)
                                  : zero;
      const __m128i ia = _mm_cvttpd_epi32(_mm_min_pd(a, cap)), ir = _mm_cvttpd_epi32(r),
                    ig = _mm_cvttpd_epi32(g), ib = _mm_cvttpd_epi32(b);
      row[px] =
          over.bgraWord(Color{static_cast<uint8_t>(lane0(ir)), static_cast<uint8_t>(lane0(ig)),
                              static_cast<uint8_t>(lane0(ib)), static_cast<uint8_t>(lane0(ia))});
      if (pair) {
        row[px + 1] =
            over.bgraWord(Color{static_cast<uint8_t>(lane1(ir)), static_cast<uint8_t>(lane1(ig)),
                                static_cast<uint8_t>(lane1(ib)), static_cast<uint8_t>(lane1(ia))});
      }
    }
  }
}

}  // namespace pinmark
