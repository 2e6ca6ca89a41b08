// The Editor's creation, its host-facing entry points other than the frame and the input
// handlers, and the helpers the rest of the editor shares: applying the hex colour field,
// opening and closing dialogs, the toast and the host callbacks.
#include "editor/editor.h"

#include <cctype>
#include <string>
#include <utility>

#include "base/clock.h"
#include "base/task_runner.h"
#include "base/text.h"
#include "editor/frame_parts.h"
#include "editor/ops/cloud_sync.h"
#include "editor/ops/cloud_sync_state.h"
#include "editor/ops/cloud_tasks.h"
#include "editor/ops/sign_in_ops.h"
#include "editor/preset_store.h"
#include "editor/slider_number.h"
#include "ui/color_math.h"

namespace pinmark {

namespace {

bool allHexDigits(std::string_view s) {
  for (char c : s) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::shared_ptr<Client> clientFor(const EditorDeps& deps, const AppState& state) {
  if (deps.api) return deps.api;
  return makeClient(state.serverUrl, state.authToken);
}

}  // namespace

Editor::Editor(EditorDeps deps, AppState& appState)
    : renderer(deps.renderer),
      fonts(deps.fonts),
      state(appState),
      api(clientFor(deps, appState)),
      tasks(deps.tasks),
      clock(deps.clock),
      results(std::make_shared<ResultQueue>(deps.tasks.clock())),
      anim(makeAnimManager(clockFunction())),
      cloudSync(std::make_unique<CloudSync>()) {
  syncFromConfig();
  restoreUnsentMarks(*this);
}

Editor::~Editor() {
  // Tasks still running may hand results back: they are dropped unrun, and nobody is woken.
  results->setWake({});
}

std::unique_ptr<Editor> makeEditor(EditorDeps deps, AppState& state) {
  return std::make_unique<Editor>(std::move(deps), state);
}

MonotonicClock Editor::clockFunction() const {
  return [&c = clock] { return c.now(); };
}

// --- Entry points ---------------------------------------------------------------------------

void Editor::installCallbacks(EditorCallbacks cb) {
  callbacks = std::move(cb);
  results->setWake(callbacks.onResultsQueued);
}

void Editor::start() {
  if (started) return;
  started = true;
  if (!state.authToken.empty()) startCloudDownload(*this);
}

bool Editor::hasActiveAnimations() {
  return stillAnimating;
}

bool Editor::runResults() {
  return results->runAll() > 0;
}

void Editor::noteSaveResult(const Status& saved) {
  if (saved.ok()) {
    saveError.clear();
    return;
  }
  if (saved.error() == saveError) return;  // shown already; the warning stays
  saveError = saved.error();
  showToast("Settings not saved: " + saveError, true);
}

void Editor::syncFromConfig() {
  colorHexInput = upperAscii(state.config.color);
  const Hsv hsv = rgbToHSV(parseHexColor(state.config.color, 1.0));
  colorPickerHue = hsv.h;
  colorPickerSat = hsv.s;
  colorPickerVal = hsv.v;
}

// --- Helpers ----------------------------------------------------------------------------------

void Editor::commitColorHex() {
  std::string_view clean = trimUnicodeSpace(colorHexInput);
  if (!clean.empty() && clean.front() == '#') clean.remove_prefix(1);
  std::string digits(clean);
  if (digits.size() == 3)
    digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
  if (digits.size() != 6 || !allHexDigits(digits)) {
    colorHexInput = upperAscii(state.config.color);  // the entry is thrown away
    return;
  }
  state.config.color = "#" + upperAscii(digits);
  syncFromConfig();  // the entry shows the colour as stored; the picker follows it
  crosshairEdited(*this);
}

void dropFocus(Editor& ed) {
  if (ed.input.focusedId == "color_hex") ed.commitColorHex();
  applySliderNumber(ed);
  ed.input.focusedId.clear();
}

void Editor::closeModal() {
  cancelGoogleAuth(*this);
  hotkeyCapture = -1;
  hotkeyNote.clear();
  activeModal.clear();
  input.focusedId.clear();
  modalError.clear();
  modalBusy = false;  // a request of the dialog is cancelled with it
  ++modalGeneration;
}

void Editor::openModal(std::string_view name) {
  activeModal.assign(name);
  modalError.clear();
  ++modalGeneration;
}

void Editor::triggerRepaint() {
  if (callbacks.onRequestRepaint) callbacks.onRequestRepaint();
}

void Editor::configChanged() {
  if (callbacks.onConfigChanged) callbacks.onConfigChanged();
}

void Editor::showToast(std::string text, bool isError) {
  statusToast = std::move(text);
  statusIsError = isError;
  stillAnimating = true;
}

}  // namespace pinmark
