// The overlay picture: which stage each kind of crosshair redoes, and the caches it keeps.
#include "render/overlay_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "render/custom_lines.h"
#include "render/hue.h"
#include "render/over_transparent.h"

namespace pinmark {

namespace {

// cfg as far as the set of pixels it can touch goes, written into out (reusing its storage):
// offsets 0, colour white and every opacity that draws at all made full. A crosshair drawn
// with the shape touches every pixel cfg itself can touch (and, where a line is not opaque,
// the outline beneath it too).
void shapeOf(const CrosshairConfig& cfg, CrosshairConfig& out) {
  out = cfg;
  out.offsetX = out.offsetY = 0;
  out.color = "#FFFFFF";
  out.enableHue = false;
  out.hue = 0;
  out.opacity = 1;
  for (double* op : {&out.innerOpacity, &out.outerOpacity, &out.outlineOpacity}) {
    if (*op > 0) *op = 1;
  }
}

const std::string& simpleImageName() {
  static const std::string name = "Simple.png";
  return name;
}

// The colour a class of an image crosshair is laid over the transparent square with: the
// picture's alpha times the colour's, black for dark picture pixels under a light colour.
Color classColour(uint16_t cls, Color col, bool isTargetDark) {
  const auto a = static_cast<uint8_t>((cls >> 1) * col.a / 255);
  if ((cls & 1) != 0 && !isTargetDark) return Color{0, 0, 0, a};
  return Color{col.r, col.g, col.b, a};
}

// Notes the colour samples a class's terms (alpha, then R, G, B times alpha) hold.
void addSamples(UsedSamples& used, const double* terms) {
  used.red = used.red || terms[1] != 0;
  used.green = used.green || terms[2] != 0;
  used.blue = used.blue || terms[3] != 0;
}

// Corner terms of a class map's source pixels, from a per-class table.
struct ClassCorners {
  const uint16_t* classes;
  const double* terms;
  CornerTerms operator()(int64_t i) const {
    const double* t = terms + size_t{classes[i]} * 4;
    return {_mm_loadu_pd(t), _mm_loadu_pd(t + 2)};
  }
};

// Corners read in the plan's order: four indices per target pixel into a table of terms.
struct QuadCorners {
  const uint8_t* quads;
  const double* terms;
  CornerTerms at(uint8_t k) const {
    const double* t = terms + size_t{k} * 4;
    return {_mm_loadu_pd(t), _mm_loadu_pd(t + 2)};
  }
  CornerQuad quad(int64_t /*i*/, size_t ordinal) const {
    const uint8_t* q = quads + ordinal * 4;
    return {at(q[0]), at(q[1]), at(q[2]), at(q[3])};
  }
};

// Corner terms of straight RGBA source pixels: the products of two bytes fit in 16 bits, so
// they are formed as integers and converted exactly.
struct RgbaCorners {
  const uint8_t* pix;
  CornerTerms operator()(int64_t i) const {
    const uint8_t* p = pix + i * 4;
    uint32_t v;
    std::memcpy(&v, p, 4);
    const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)),
                                            _mm_setzero_si128());  // R, G, B, A
    const __m128i argb = _mm_shufflelo_epi16(words, _MM_SHUFFLE(2, 1, 0, 3));
    const __m128i terms = _mm_insert_epi16(_mm_mullo_epi16(argb, _mm_set1_epi16(p[3])), p[3], 0);
    const __m128i wide = _mm_unpacklo_epi16(terms, _mm_setzero_si128());
    return {_mm_cvtepi32_pd(wide), _mm_cvtepi32_pd(_mm_srli_si128(wide, 8))};
  }
};

}  // namespace

void OverlayPicture::paint(CrosshairRenderer& renderer, const CrosshairConfig& cfg, uint8_t* out) {
  // The offsets move the window, not the picture: a crosshair that differs from the one shown
  // only in them (an offset drag, the overlay shown again) is copied, not drawn.
  if (shown_) {
    shown_->offsetX = cfg.offsetX;
    shown_->offsetY = cfg.offsetY;
    if (*shown_ == cfg) {
      show(out);
      return;
    }
  }
  draw(renderer, cfg);
  if (shown_) {
    *shown_ = cfg;  // reuses the strings' storage
  } else {
    shown_ = cfg;
  }
  show(out);
}

void OverlayPicture::show(uint8_t* out) {
  switch (kind_) {
    case Kind::Empty:
      std::memset(out, 0, kBytes);
      return;
    case Kind::UprightLines:
      linesRows_ = premultipliedBgraInto(lines_, out);
      return;
    case Kind::UprightImage:
    case Kind::TurnedImage:
    case Kind::TurnedLines:
      std::memcpy(out, frame_.data(), kBytes);
      return;
  }
}

void OverlayPicture::draw(CrosshairRenderer& renderer, const CrosshairConfig& cfg) {
  kind_ = Kind::Empty;
  if (!(cfg.opacity > 0)) return;  // also NaN
  const double r = std::fmod(cfg.rotation, 360.0);
  const bool turned = r != 0 || std::isnan(r);
  if (cfg.customLines) {
    if (turned) {
      drawTurnedLines(cfg);
    } else {
      drawUprightLines(renderer, cfg);
    }
    return;
  }
  const std::shared_ptr<const RgbaImage> image =
      renderer.loadOrGetImage(cfg.crosshair.empty() ? simpleImageName() : cfg.crosshair);
  if (image) drawImage(image, cfg, turned);
}

// ---- Upright lines: cheap to draw, drawn as drawCrosshair draws them --------------------------

void OverlayPicture::drawUprightLines(CrosshairRenderer& renderer, const CrosshairConfig& cfg) {
  if (lines_.width() != kSide) lines_.reset(kSide, kSide);
  // Only the rows the last lines touched need clearing: the rest is still zero.
  const size_t stride = static_cast<size_t>(lines_.stride());
  std::memset(lines_.data() + static_cast<size_t>(linesRows_.first) * stride, 0,
              static_cast<size_t>(linesRows_.last - linesRows_.first) * stride);
  linesRows_ = {};
  renderer.drawCrosshair(lines_.view(), cfg, kSide / 2, kSide / 2, 1);
  kind_ = Kind::UprightLines;
}

// ---- Image crosshairs: classes kept per shape, looked up per colour ---------------------------

void OverlayPicture::fitClassMap(const std::shared_ptr<const RgbaImage>& image,
                                 const CrosshairConfig& cfg) {
  shapeOf(cfg, shapeScratch_);
  shapeScratch_.rotation = 0;
  if (classShape_ && *classShape_ == shapeScratch_ && classImage_ == image) return;
  buildImageClassMap(classMap_, *image, cfg, kSide, 1);
  classShape_ = shapeScratch_;
  classImage_ = image;
  ++shapeGeneration_;
}

void OverlayPicture::drawImage(const std::shared_ptr<const RgbaImage>& image,
                               const CrosshairConfig& cfg, bool turned) {
  fitClassMap(image, cfg);
  const Color col = resolveColor(cfg, clamp01(cfg.opacity));
  const bool isTargetDark = col.r < 30 && col.g < 30 && col.b < 30;
  const OverTransparent& over = overTransparent();
  const ImageClassMap& m = classMap_;

  if (!turned) {
    prepareFrame(Kind::UprightImage);
    noteFrameRows(m.y0, m.y1);
    uint32_t words[kImageClasses];
    for (const uint16_t cls : m.present)
      words[cls] = over.bgraWord(classColour(cls, col, isTargetDark));
    const size_t boxBytes = static_cast<size_t>(m.x1 - m.x0) * 4;
    for (int64_t y = m.y0; y < m.y1; ++y) {
      const size_t i = static_cast<size_t>(y - m.y0);
      uint32_t* row = frame_.data() + y * kSide;
      if (m.sameAsAbove[i] != 0) {
        std::memcpy(row + m.x0, row - kSide + m.x0, boxBytes);
        continue;
      }
      for (uint32_t k = m.rowStart[i]; k < m.rowStart[i + 1]; ++k) {
        const ImageClassMap::Run& run = m.runs[k];
        std::fill_n(row + run.x, run.n, words[run.cls]);
      }
    }
    kind_ = Kind::UprightImage;
    return;
  }

  fillImageClassPixels(classMap_);
  fitTurnPlan(cfg, image);
  prepareFrame(Kind::TurnedImage);
  noteFrameRows(plan_);
  // What drawTintedImage leaves on the transparent scratch square, as the turn's terms.
  // Only classes that occur are looked up; class 0 (nothing drawn) has no terms.
  classTerms_.resize(size_t{kImageClasses} * 4);
  std::fill_n(classTerms_.begin(), 4, 0.0);
  for (const uint16_t cls : m.present) {
    const Color p = over.straight(classColour(cls, col, isTargetDark));
    const double a = p.a;
    double* t = classTerms_.data() + size_t{cls} * 4;
    t[0] = a, t[1] = p.r * a, t[2] = p.g * a, t[3] = p.b * a;
  }
  UsedSamples used{false, false, false};
  for (const uint16_t cls : m.present)
    addSamples(used, classTerms_.data() + size_t{cls} * 4);
  if (!planQuads_.empty()) {
    // The same terms in the order of the plan's corner indices.
    quadTerms_.resize(m.present.size() * 4 + 4);
    std::fill_n(quadTerms_.begin(), 4, 0.0);
    for (size_t k = 0; k < m.present.size(); ++k)
      std::copy_n(classTerms_.data() + size_t{m.present[k]} * 4, 4,
                  quadTerms_.data() + (k + 1) * 4);
    turnOntoTransparent(plan_, QuadCorners{planQuads_.data(), quadTerms_.data()}, used,
                        frame_.data());
  } else {
    turnOntoTransparent(plan_,
                        CornersByIndex<ClassCorners>{{m.classes.data(), classTerms_.data()}, kSide},
                        used, frame_.data());
  }
  kind_ = Kind::TurnedImage;
}

// ---- Turned crosshairs: the geometry kept per shape and angle ---------------------------------

void OverlayPicture::fitTurnSource(const std::shared_ptr<const RgbaImage>& image) {
  if (image) {
    const uint16_t* classes = classMap_.classes.data();
    buildTurnSource(turnSource_, kSide, [&](int64_t i) { return classes[i] != 0; });
  } else {
    // The lines drawn at full strength touch every pixel the crosshair can touch.
    if (upright_.width() != kSide) upright_.reset(kSide, kSide);
    std::memset(upright_.data(), 0, kBytes);
    drawCustomLines(upright_.view(), shapeScratch_, kSide / 2, kSide / 2, 1);
    const uint8_t* pix = upright_.data();
    const auto mayDraw = [&](int64_t i) { return pix[i * 4 + 3] != 0; };
    buildTurnSource(turnSource_, kSide, mayDraw);
    supportRuns_.clear();
    for (int64_t y = 0; y < kSide; ++y) {
      for (int64_t x = 0; x < kSide;) {
        if (!mayDraw(y * kSide + x)) {
          ++x;
          continue;
        }
        const int64_t x0 = x;
        while (x < kSide && mayDraw(y * kSide + x))
          ++x;
        supportRuns_.push_back(
            {static_cast<uint16_t>(y), static_cast<uint16_t>(x0), static_cast<uint16_t>(x)});
      }
    }
    std::memset(upright_.data(), 0, kBytes);
    uprightRow0_ = uprightRow1_ = 0;
    lineClasses_.assign(static_cast<size_t>(kSide * kSide), 0);
  }
  planRow0_ = turnSource_.x1 < 0 ? 0 : turnSource_.y0;
  planRow1_ = turnSource_.x1 < 0 ? 0 : turnSource_.y1 + 1;
}

void OverlayPicture::fitTurnPlan(const CrosshairConfig& cfg,
                                 const std::shared_ptr<const RgbaImage>& image) {
  shapeOf(cfg, shapeScratch_);
  if (planShape_ && *planShape_ == shapeScratch_ && planImage_ == image) return;
  // What can draw depends on the shape, not on the angle: a turn drag only builds the plan.
  shapeScratch_.rotation = 0;
  if (!sourceShape_ || *sourceShape_ != shapeScratch_ || sourceImage_ != image) {
    fitTurnSource(image);
    if (sourceShape_) {
      *sourceShape_ = shapeScratch_;
    } else {
      sourceShape_ = shapeScratch_;
    }
    sourceImage_ = image;
  }
  shapeScratch_.rotation = cfg.rotation;
  buildTurnPlan(plan_, turnSource_, cfg.rotation);
  // An image's classes stay with the plan, so each target pixel's four corner classes are
  // written out once, as indices into the classes present (when they fit in a byte): the turn
  // then reads them in order instead of looking each corner up in the class map.
  planQuads_.clear();
  if (image && classMap_.present.size() < 256) {
    uint8_t index[kImageClasses] = {};
    for (size_t k = 0; k < classMap_.present.size(); ++k)
      index[classMap_.present[k]] = static_cast<uint8_t>(k + 1);
    const uint16_t* classes = classMap_.classes.data();
    planQuads_.resize(plan_.sources.size() * 4);
    uint8_t* q = planQuads_.data();
    for (const int32_t i : plan_.sources) {
      q[0] = index[classes[i]], q[1] = index[classes[i + 1]];
      q[2] = index[classes[i + kSide]], q[3] = index[classes[i + kSide + 1]];
      q += 4;
    }
  }
  if (planShape_) {
    *planShape_ = shapeScratch_;
  } else {
    planShape_ = shapeScratch_;
  }
  planImage_ = image;
  ++shapeGeneration_;
}

void OverlayPicture::drawTurnedLines(const CrosshairConfig& cfg) {
  fitTurnPlan(cfg, nullptr);
  prepareFrame(Kind::TurnedLines);
  noteFrameRows(plan_);
  // Drawn upright as drawCrosshair draws it into its scratch square; only the rows the last
  // drawing may have touched need clearing.
  const size_t stride = static_cast<size_t>(upright_.stride());
  std::memset(upright_.data() + static_cast<size_t>(uprightRow0_) * stride, 0,
              static_cast<size_t>(uprightRow1_ - uprightRow0_) * stride);
  drawCustomLines(upright_.view(), cfg, kSide / 2, kSide / 2, 1);
  uprightRow0_ = planRow0_, uprightRow1_ = planRow1_;
  kind_ = Kind::TurnedLines;

  // A line crosshair has few distinct pixels (lines, outline, where they overlap): with a class
  // per distinct value the turn looks each corner's terms up instead of converting it.
  classTerms_.resize(size_t{kImageClasses} * 4);
  std::fill_n(classTerms_.begin(), 4, 0.0);
  palette_.assign(1, 0);
  uint32_t last = 0;
  uint16_t lastClass = 0;
  for (const TurnPlan::Run& run : supportRuns_) {
    const int64_t rowStart = int64_t{run.y} * kSide;
    for (int64_t i = rowStart + run.x0; i < rowStart + run.x1; ++i) {
      uint32_t v;
      std::memcpy(&v, upright_.data() + i * 4, 4);
      if (v != last) {
        const auto found = std::find(palette_.begin(), palette_.end(), v);
        if (found == palette_.end()) {
          if (palette_.size() == size_t{kImageClasses}) {
            turnOntoTransparent(plan_, CornersByIndex<RgbaCorners>{{upright_.data()}, kSide},
                                UsedSamples{}, frame_.data());
            return;
          }
          const uint8_t* p = upright_.data() + i * 4;
          const double a = p[3];
          double* t = classTerms_.data() + palette_.size() * 4;
          t[0] = a, t[1] = p[0] * a, t[2] = p[1] * a, t[3] = p[2] * a;
          palette_.push_back(v);
          lastClass = static_cast<uint16_t>(palette_.size() - 1);
        } else {
          lastClass = static_cast<uint16_t>(found - palette_.begin());
        }
        last = v;
      }
      lineClasses_[static_cast<size_t>(i)] = lastClass;
    }
  }
  UsedSamples used{false, false, false};
  for (size_t cls = 1; cls < palette_.size(); ++cls)
    addSamples(used, classTerms_.data() + cls * 4);
  turnOntoTransparent(
      plan_, CornersByIndex<ClassCorners>{{lineClasses_.data(), classTerms_.data()}, kSide}, used,
      frame_.data());
}

void OverlayPicture::noteFrameRows(int64_t first, int64_t last) {
  if (first >= last) return;
  if (frameRow0_ == frameRow1_) {
    frameRow0_ = first, frameRow1_ = last;
  } else {
    frameRow0_ = std::min(frameRow0_, first), frameRow1_ = std::max(frameRow1_, last);
  }
}

void OverlayPicture::noteFrameRows(const TurnPlan& plan) {
  if (!plan.runs.empty()) noteFrameRows(plan.runs.front().y, plan.runs.back().y + 1);
}

void OverlayPicture::prepareFrame(Kind kind) {
  if (frame_.empty()) {
    frame_.assign(static_cast<size_t>(kSide * kSide), 0u);
  } else if (frameKind_ != kind || frameShape_ != shapeGeneration_) {
    // Only the rows the last shape wrote can hold a word that is not 0.
    std::fill(frame_.begin() + frameRow0_ * kSide, frame_.begin() + frameRow1_ * kSide, 0u);
    frameRow0_ = frameRow1_ = 0;
  }
  frameKind_ = kind;
  frameShape_ = shapeGeneration_;
}

}  // namespace pinmark
