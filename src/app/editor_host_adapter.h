// The editor as the host drives it: the program's Editor behind the host's HostEditor.
#pragma once

#include "editor/editor.h"
#include "host/host_editor.h"

namespace pinmark {

class EditorHostAdapter final : public HostEditor {
 public:
  explicit EditorHostAdapter(Editor& editor) : ed_(editor) {}

  void installCallbacks(HostCallbacks callbacks) override;
  void start() override { ed_.Start(); }
  void render(const RgbaView& dst) override { ed_.Render(dst); }
  bool hasActiveAnimations() override { return ed_.HasActiveAnimations(); }
  bool handleKeyDown(int vk) override { return ed_.HandleKeyDown(vk); }
  void handleChar(char32_t ch) override { ed_.HandleChar(ch); }
  void handlePaste(std::string_view utf8) override { ed_.HandlePaste(utf8); }
  void handleScroll(int64_t delta) override { ed_.HandleScroll(delta); }
  // Sends the pending cloud uploads and waits for them, at most the editor's flush limit.
  void finishBackgroundWork() override;

  std::mutex& mutex() override { return ed_.mu; }
  void syncFromConfigLocked() override { ed_.syncFromConfigLocked(); }
  void setOverlayVisibleLocked(bool visible) override { ed_.OverlayVisible = visible; }
  InputState& inputLocked() override { return ed_.Input; }

 private:
  Editor& ed_;
};

}  // namespace pinmark
