// The Editor: the state of the editor window and the entry points of its immediate-mode
// interface. The host feeds it mouse state, keys, characters and wheel turns, asks it for frames
// and whether it still animates; everything the window shows is drawn from these fields.
//
// Threading: the editor lives on one thread (the window thread; in scripted runs the script's
// thread). Every field and function is used there only. Background tasks copy what they need
// when they start and hand their result back through `results`: a closure that the same thread
// runs, in order, in runResults. The editor has no lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/catalog.h"
#include "api/client.h"
#include "api/records.h"
#include "base/result_queue.h"
#include "base/stop_signal.h"
#include "config/crosshair_config.h"
#include "editor/editor_anim.h"
#include "editor/editor_callbacks.h"
#include "platform/open_browser.h"
#include "render/pixels.h"
#include "ui/anim_manager.h"
#include "ui/input_state.h"

namespace pinmark {

class CrosshairRenderer;
class FontManager;
class TaskRunner;
class Clock;
class CloudSync;
struct CommunityCards;

// Pages, tabs and dialog names.
inline constexpr int kPageEditor = 0, kPageCommunity = 1;
inline constexpr int kTabGeneral = 0, kTabInner = 1, kTabOuter = 2;
inline constexpr int kNavOverlay = 0, kNavHotkeys = 1, kNavAccount = 2, kNavAbout = 3;
inline constexpr int kNavPageCount = 4;  // the settings dialog's pages every host offers
// Listed after Hotkeys where the host can name the open programs.
inline constexpr int kNavGames = 4;
// What the Community page lists: everyone's public crosshairs, or the user's own uploads.
enum class CommunityMode { Explore, MyUploads };

namespace modal {
inline constexpr std::string_view kLogin = "login", kShare = "share", kRename = "rename",
                                  kSettings = "settings", kDetail = "detail", kProfile = "profile",
                                  kGameCode = "gamecode";
}

// Virtual-key codes the key handler understands (the Windows values). Shift and Ctrl come in
// Input.shiftHeld and Input.ctrlHeld.
inline constexpr int kVkBack = 8, kVkTab = 9, kVkReturn = 13, kVkEscape = 27;
inline constexpr int kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27,
                     kVkDown = 0x28, kVkDelete = 0x2E, kVkLetterA = 'A', kVkLetterC = 'C',
                     kVkLetterX = 'X';

// What the editor needs from the program besides the state: the shared renderer and fonts, the
// runner for background work and timers, and the clock animations read.
struct EditorDeps {
  CrosshairRenderer& renderer;
  FontManager& fonts;
  TaskRunner& tasks;
  const Clock& clock;
  // The service client; made from the state's address and token when null.
  std::shared_ptr<Client> api;
};

// The smallest frame side the editor draws: it covers every pixel of a frame at least this
// large on both sides and leaves smaller frames alone.
inline constexpr int64_t kMinimumDrawnEdge = 100;

class Editor {
 public:
  // makeEditor: the client from state.serverUrl and state.authToken (unless deps give one), the
  // animations, the default fields, the slider values from state.Config. Starts no background
  // work: the first cloud download waits for Start.
  Editor(EditorDeps deps, AppState& state);
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // --- Host-facing entry points -------------------------------------------------------------
  void installCallbacks(EditorCallbacks callbacks);
  // The host is running (single instance confirmed, callbacks installed): starts the cloud
  // download when a token is stored.
  void start();
  // One frame into dst, every pixel of it; nothing is drawn into a buffer below
  // kMinimumDrawnEdge on either side.
  void render(const RgbaView& dst);
  // The last frame (or an input handler) wants more frames.
  bool hasActiveAnimations();
  // Backspace, Delete, the caret keys (with Shift: selecting), Ctrl+A, Tab, Enter, Escape; true
  // when the key was used (an Escape left unused hides the window). While a Hotkeys row waits
  // for a combination every key goes to it, with the modifiers held in Input.
  bool handleKeyDown(int vk);
  // One typed code point (the host joins UTF-16 surrogate pairs); lone surrogates and control
  // characters are ignored.
  void handleChar(char32_t ch);
  // Text pasted into the focused field, character by character under the field's limits.
  void handlePaste(std::string_view utf8);
  void handleScroll(int64_t delta);
  // Re-reads the colour fields (hex entry, picker) from State.Config.
  void syncFromConfig();
  // Runs the results background tasks handed back, in order (and those they hand back in turn).
  // True when any ran.
  bool runResults();
  // What became of the host's last save of the state: a failure shows an error toast with the
  // reason (once per reason while saves keep failing) and a warning in the header until a save
  // succeeds.
  void noteSaveResult(const Status& saved);

  // --- Fields -------------------------------------------------------------------------------
  CrosshairRenderer& renderer;
  FontManager& fonts;
  AppState& state;
  std::shared_ptr<Client> api;
  TaskRunner& tasks;
  const Clock& clock;

  int activePage = kPageEditor;
  int activeTab = kTabGeneral;
  int previewBg = 0;
  bool overlayVisible = true;
  bool presetMenuOpen = false;
  double presetMenuScroll = 0;  // pixels scrolled when the menu is taller than the window
  int64_t settingsScrollY = 0;
  int64_t settingsScrollLimit = 0;

  // Where background tasks hand their results back (the one lock left: hand-over only).
  const std::shared_ptr<ResultQueue> results;

  // Community page.
  std::vector<CommunityCrosshair> commItems;
  bool commLoading = false, commLoaded = false;
  std::string commError;
  CommunityMode commMode = CommunityMode::Explore;
  std::string commGame{kAnyGameFilter};
  std::string commSort{kSortCatalog[0].value};
  std::string commSearch;
  int64_t commScrollY = 0;
  bool commGameMenuOpen = false, commSortMenuOpen = false;
  // The search text the list was last asked for (commSearch is the field as typed).
  std::string commQuery;
  // Changes whenever commItems is replaced by a new list (not when a page is appended).
  uint64_t commListGen = 0;
  // Pages of the current list held; whether the service may have more; one is being fetched.
  int64_t commPagesLoaded = 0;
  bool commHasMore = false, commMoreLoading = false;
  // Share codes (upper case) whose lookup is under way.
  std::vector<std::string> commLookups;
  // The cards' texts and previews as laid out for commItems.
  std::shared_ptr<CommunityCards> commCards;

  // Toast.
  std::string statusToast;
  bool statusIsError = false;

  // Why the last save of the state failed; empty while saves succeed.
  std::string saveError;

  // Dialogs and account.
  std::string activeModal;
  bool profileMenuOpen = false;
  std::optional<UserProfile> profileData;
  int authTab = 0;
  std::string loginIdent, loginEmail, loginPass;
  bool googleWait = false;
  // Stops the Google sign-in task under way; absent while none runs.
  std::optional<StopSignal> googleCancel;
  // Opens the service's sign-in page in the user's browser (tests put a stand-in here).
  std::function<Status(std::string_view url)> openBrowser = openBrowserURL;
  std::string shareName, shareDesc;
  int shareGameIdx = 0;
  std::string renameTarget, renameInput;
  std::optional<CommunityCrosshair> detailItem;
  int64_t detailIdx = 0;
  std::string modalError;
  bool modalBusy = false;
  // Bumped each time a dialog opens or closes, so a background reply can tell whether the
  // dialog it was started from is still the one on screen.
  uint64_t modalGeneration = 0;
  // The settings dialog's About page: the process's memory line and when it was measured (at
  // most once a second, not every frame). readMemory takes the reading; the platform's when
  // null (tests put a fixed figure in).
  std::optional<uint64_t> (*readMemory)() = nullptr;
  std::string aboutMemory;
  std::optional<std::chrono::steady_clock::time_point> aboutMemoryAt;

  // Input: the host writes the mouse fields between frames.
  InputState input;

  int settingsNavTab = kNavOverlay;
  // The Hotkeys page: the action whose row waits for a new combination (-1: none), and the line
  // under the rows (a refusal, or empty for the usual hint).
  int hotkeyCapture = -1;
  std::string hotkeyNote;
  // The Games page: the typed program, the preset a new link gets (an unknown one: the active
  // preset), the first link shown and the line beside "Close" (a refusal; empty: the usual one).
  std::string gameProgramInput, gamePresetChoice, gamesNote;
  size_t gamesFirstRow = 0;
  std::unique_ptr<AnimManager> anim;  // generic switch progress and eased values
  EditorAnim pageAnim;                // the editor's own indicators, scrolls, fades
  bool stillAnimating = false;

  std::string colorHexInput;
  // The number typed into a slider's value box ("num_" and the slider's id has the keyboard),
  // and where that box was last drawn (a press anywhere else applies the entry).
  std::string sliderNumberInput;
  Rect sliderNumberBox;
  bool colorPickerOpen = false;
  double colorPickerHue = 0, colorPickerSat = 0, colorPickerVal = 0;
  int64_t colorPickerAnchorX = 0, colorPickerAnchorY = 0;

  // Callbacks, installed by the host.
  EditorCallbacks callbacks;

  // Cloud preset sync: pending and running uploads, one per preset.
  std::unique_ptr<CloudSync> cloudSync;

  // Start has run (the first cloud download is started once).
  bool started = false;

  // --- Header and menus -------------------------------------------------------------------
  // Where the preset menu was drawn in the last frame (its visible part), for the wheel.
  Rect presetMenuShownRect;

  // --- Operations used across the editor's files ------------------------------------------
  void commitColorHex();
  void closeModal();
  // Opens dialog name: sets activeModal, bumps modalGeneration, clears modalError.
  void openModal(std::string_view name);
  // onRequestRepaint if installed.
  void triggerRepaint();
  // The state changed and is to be saved (onConfigChanged if installed). Changes of the active
  // crosshair go through the preset store instead, which tells the host with the crosshair.
  void configChanged();
  void showToast(std::string text, bool isError = false);
  // The editor's clock as the animation manager reads it.
  MonotonicClock clockFunction() const;
};

// The editor on the given dependencies and state.
std::unique_ptr<Editor> makeEditor(EditorDeps deps, AppState& state);

}  // namespace pinmark
