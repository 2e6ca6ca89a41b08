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
};

// Fills plan for turning a side x side source, of which only pixels with mayDraw[y * side + x]
// non-zero can hold alpha, by deg degrees onto a side x side target centred at (side / 2,
// side / 2): what blitRotated(target, source, side / 2, side / 2, deg) visits and draws.
void buildTurnPlan(TurnPlan& plan, const std::vector<uint8_t>& mayDraw, int64_t side, double deg);

// A source pixel's four terms: alpha, then each colour sample times alpha (R, G, B).
struct CornerTerms {
  __m128d alphaRed, greenBlue;
};

// Lays the turned source onto a transparent target: for every pixel of plan, frame (side x side
// words, bytes B, G, R, A premultiplied) receives what blitRotated and premultipliedBgraInto give
// there, 0 where nothing draws. corner(i) gives the terms of source pixel i = y * side + x.
template <class Corner>
void turnOntoTransparent(const TurnPlan& plan, const Corner& corner, uint32_t* frame) {
  const OverTransparent& over = overTransparent();
  const int64_t side = plan.side;
  const double* const colX = plan.colX.data();
  const double* const colY = plan.colY.data();
  const __m128d cap = _mm_set1_pd(255.0);
  for (const TurnPlan::Run& run : plan.runs) {
    const double dy = static_cast<double>(int64_t{run.y} - plan.cy);
    const double dySin = dy * plan.sinA, dyCos = dy * plan.cosA;
    uint32_t* const row = frame + int64_t{run.y} * side;
    for (int64_t px = run.x0; px < run.x1; ++px) {
      // The same operations in the same order as blitRotated, so every value is the same.
      const double sx = colX[px - plan.px0] - dySin;
      const double sy = colY[px - plan.px0] + dyCos;
      const int64_t ix = static_cast<int64_t>(sx), iy = static_cast<int64_t>(sy);
      const double fx = sx - static_cast<double>(ix), fy = sy - static_cast<double>(iy);
      const __m128d w00 = _mm_set1_pd((1 - fy) * (1 - fx)), w10 = _mm_set1_pd((1 - fy) * fx),
                    w01 = _mm_set1_pd((1 - fx) * fy), w11 = _mm_set1_pd(fy * fx);
      const int64_t i = iy * side + ix;
      const CornerTerms c00 = corner(i), c10 = corner(i + 1), c01 = corner(i + side),
                        c11 = corner(i + side + 1);
      // Lane by lane: ((t00 * w00 + t10 * w10) + t01 * w01) + t11 * w11.
      const __m128d sumAR = _mm_add_pd(
          _mm_add_pd(_mm_add_pd(_mm_mul_pd(c00.alphaRed, w00), _mm_mul_pd(c10.alphaRed, w10)),
                     _mm_mul_pd(c01.alphaRed, w01)),
          _mm_mul_pd(c11.alphaRed, w11));
      const double a = _mm_cvtsd_f64(sumAR);
      if (a < 1) {
        row[px] = 0;
        continue;
      }
      const __m128d sumGB = _mm_add_pd(
          _mm_add_pd(_mm_add_pd(_mm_mul_pd(c00.greenBlue, w00), _mm_mul_pd(c10.greenBlue, w10)),
                     _mm_mul_pd(c01.greenBlue, w01)),
          _mm_mul_pd(c11.greenBlue, w11));
      const __m128d av = _mm_set1_pd(a);
      // min(255, sum / a) for red and green together, then blue.
      const __m128d redGreen = _mm_min_pd(_mm_div_pd(_mm_shuffle_pd(sumAR, sumGB, 1), av), cap);
      const __m128d blue = _mm_min_sd(_mm_div_sd(_mm_unpackhi_pd(sumGB, sumGB), av), cap);
      const __m128i rg = _mm_cvttpd_epi32(redGreen);
      const Color c{static_cast<uint8_t>(_mm_cvtsi128_si32(rg)),
                    static_cast<uint8_t>(_mm_cvtsi128_si32(_mm_srli_si128(rg, 4))),
                    static_cast<uint8_t>(_mm_cvttsd_si32(blue)),
                    static_cast<uint8_t>(a < 255 ? a : 255.0)};
      row[px] = over.bgraWord(c);
    }
  }
}

}  // namespace pinmark
