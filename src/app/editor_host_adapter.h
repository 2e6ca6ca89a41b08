// The editor as the host drives it: the program's Editor behind the host's HostEditor.
#pragma once

#include "editor/editor.h"
#include "host/host_editor.h"

namespace pinmark {

class EditorHostAdapter final : public HostEditor {
 public:
  explicit EditorHostAdapter(Editor& editor) : ed_(editor) {}

  void installCallbacks(EditorCallbacks callbacks) override {
    ed_.installCallbacks(std::move(callbacks));
  }
  void start() override { ed_.start(); }
  void render(const RgbaView& dst) override { ed_.render(dst); }
  bool hasActiveAnimations() override { return ed_.hasActiveAnimations(); }
  bool handleKeyDown(int vk) override { return ed_.handleKeyDown(vk); }
  bool capturesKeys() const override { return ed_.hotkeyCapture >= 0; }
  void handleChar(char32_t ch) override { ed_.handleChar(ch); }
  void handlePaste(std::string_view utf8) override { ed_.handlePaste(utf8); }
  void handleScroll(int64_t delta) override { ed_.handleScroll(delta); }
  bool runResults() override { return ed_.runResults(); }
  InputState& input() override { return ed_.input; }
  void activatePreset(const std::string& name) override;
  bool overlayVisible() const override { return ed_.overlayVisible; }
  void setOverlayVisible(bool visible) override { ed_.overlayVisible = visible; }
  void noteSaveResult(const Status& saved) override { ed_.noteSaveResult(saved); }
  // Sends the pending cloud uploads and waits for them, at most the editor's flush limit.
  void finishBackgroundWork() override;

 private:
  Editor& ed_;
};

}  // namespace pinmark
