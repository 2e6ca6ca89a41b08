// EditorAnim: the editor's own animated values: the settings and community scroll offsets, the
// settings tab indicator, the settings dialog's navigation indicator, the header's page
// indicator, the dialog backdrop fade and the toast's fade and display timer. Drawing code sets
// the targets and reads the eased values; Update, once at the start of every frame (beside the
// toolkit's AnimManager, which measures the frame's time), moves each value with the toolkit's
// motion pieces and reports whether anything is still moving.
#pragma once

#include <string>
#include <string_view>

#include "ui/motion.h"

namespace pinmark {

struct EditorAnim {
  // How each value moves (fraction of the remaining distance per frame, snap distance).
  static constexpr Easing kTabEasing{0.24, 0.3};
  static constexpr Easing kSettingsNavEasing{0.26, 0.3};
  static constexpr Easing kHeaderNavEasing{0.24, 0.3};
  static constexpr Easing kScrollEasing{0.22, 0.4};
  // How long a toast stays on screen.
  static constexpr double kToastSeconds = 3.2;

  // One frame's step. activeModal is the open dialog's name and toastText the toast's text,
  // each empty when there is none; frameSeconds the frame's time (AnimManager::frameSeconds).
  // True while anything is still moving.
  bool Update(std::string_view activeModal, std::string_view toastText, double frameSeconds);

  // Scrolling of the settings card body and the community list, eased and target (pixels).
  double SettingsScrollY = 0, SettingsTargetScrollY = 0;
  double CommScrollY = 0, CommTargetScrollY = 0;
  // The settings tab indicator; placed at once the first time it has a width, eased after.
  double TabX = 0, TabW = 0, TargetTabX = 0, TargetTabW = 0;
  bool TabInited = false;
  // The settings dialog's navigation indicator, likewise.
  double SettingsNavY = 0, SettingsTargetNavY = 0;
  bool SettingsNavInited = false;
  // The header's page indicator, likewise.
  double HeaderNavX = 0, HeaderNavW = 0, HeaderTargetNavX = 0, HeaderTargetNavW = 0;
  bool HeaderNavInited = false;
  // The dialog backdrop's fade: every newly named dialog fades in from 0; the backdrop is black
  // at alpha truncate(175 * ModalAlpha).
  double ModalAlpha = 0;
  std::string LastModal;  // the dialog whose fade is running
  // The toast: fades in, shows, fades out over its last 0.6 s.
  double ToastAlpha = 0;
  double ToastTimer = 0;  // seconds of display left
};

}  // namespace pinmark
