// The overlay's picture: a crosshair drawn at the centre of a transparent square straight into
// the premultiplied B, G, R, A bytes of a layered window, keeping what depends only on the
// crosshair's shape (an image's scaled classes, a turn's geometry) and the last picture, so
// that an update which changes nothing costs a copy and one which changes only the colour or
// the opacity redoes only the last stage.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "config/crosshair_config.h"
#include "render/crosshair_renderer.h"
#include "render/image_class_map.h"
#include "render/overlay_bitmap.h"
#include "render/pixels.h"
#include "render/turn_plan.h"

namespace pinmark {

class OverlayPicture {
 public:
  static constexpr int64_t kSide = kRotationBufferSize;
  static constexpr size_t kBytes = static_cast<size_t>(kSide * kSide * 4);

  // Writes kBytes bytes to out: the bytes premultipliedBgraInto gives for a transparent
  // kSide x kSide image after renderer.drawCrosshair(image, cfg, kSide / 2, kSide / 2, 1). The
  // offsets are not part of the picture.
  void paint(CrosshairRenderer& renderer, const CrosshairConfig& cfg, uint8_t* out);

 private:
  enum class Kind { Empty, UprightLines, UprightImage, TurnedImage, TurnedLines };

  void draw(CrosshairRenderer& renderer, const CrosshairConfig& cfg);
  void drawUprightLines(CrosshairRenderer& renderer, const CrosshairConfig& cfg);
  void drawImage(const std::shared_ptr<const RgbaImage>& image, const CrosshairConfig& cfg,
                 bool turned);
  void drawTurnedLines(const CrosshairConfig& cfg);
  // Make the class map fit cfg drawn with image, and the turn plan fit cfg turned (image null:
  // the line crosshair).
  void fitClassMap(const std::shared_ptr<const RgbaImage>& image, const CrosshairConfig& cfg);
  void fitTurnPlan(const CrosshairConfig& cfg, const std::shared_ptr<const RgbaImage>& image);
  // Fills turnSource_ (and for lines the support runs) for the shape in shapeScratch_.
  void fitTurnSource(const std::shared_ptr<const RgbaImage>& image);
  // Clears frame_ unless it was last drawn with the same kind and the same shape.
  void prepareFrame(Kind kind);
  // Notes rows first <= y < last (or the plan's rows) as written in frame_.
  void noteFrameRows(int64_t first, int64_t last);
  void noteFrameRows(const TurnPlan& plan);
  void show(uint8_t* out);

  Kind kind_ = Kind::Empty;
  std::optional<CrosshairConfig> shown_;  // what the picture shows, offsets aside

  // Upright lines: drawn in straight RGBA as drawCrosshair draws them, then converted
  // (allocated when first needed, as is every buffer of a kind not drawn yet).
  RgbaImage lines_;
  RowSpan linesRows_;  // the rows of lines_ that may hold non-zero bytes

  // The last picture of the other kinds, as window bytes, and what it was drawn with.
  std::vector<uint32_t> frame_;
  Kind frameKind_ = Kind::Empty;
  uint64_t frameShape_ = 0;
  int64_t frameRow0_ = 0, frameRow1_ = 0;  // the rows of frame_ that may hold a word not 0
  uint64_t shapeGeneration_ = 0;           // counts class map and turn plan rebuilds

  // Shapes: the settings with colour, opacities and offsets made neutral (see shapeOf).
  std::optional<CrosshairConfig> classShape_;
  std::shared_ptr<const RgbaImage> classImage_;
  ImageClassMap classMap_;
  std::optional<CrosshairConfig> sourceShape_;  // the shape turnSource_ is for, not turned
  std::shared_ptr<const RgbaImage> sourceImage_;
  TurnSource turnSource_;
  std::optional<CrosshairConfig> planShape_;
  std::shared_ptr<const RgbaImage> planImage_;
  TurnPlan plan_;
  // Turned images: per target pixel of plan_, its four corners' classes as indices into
  // quadTerms_ (empty when more classes occur than a byte can tell apart).
  std::vector<uint8_t> planQuads_;
  std::vector<double> quadTerms_;
  int64_t planRow0_ = 0, planRow1_ = 0;  // the rows of the source that may hold alpha
  std::vector<double> classTerms_;       // per class: alpha, then R, G, B times alpha
  // Turned lines: the pixels that may draw as runs, and their classes (one per distinct pixel
  // value of the upright drawing, found again on every update; 0 elsewhere).
  std::vector<TurnPlan::Run> supportRuns_;
  std::vector<uint16_t> lineClasses_;
  std::vector<uint32_t> palette_;
  CrosshairConfig shapeScratch_;

  // Turned lines: the upright drawing, and the rows it may cover.
  RgbaImage upright_;
  int64_t uprightRow0_ = 0, uprightRow1_ = 0;
};

}  // namespace pinmark
