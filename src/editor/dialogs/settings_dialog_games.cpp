// The settings dialog's Games page: the switch that shows the crosshair only while a linked
// program is in front, the row that links a program (typed, or picked from the programs with a
// window open now) to a preset, and the links a page at a time, each with its remove button.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/dialogs/settings_dialog_games_layout.h"
#include "editor/dialogs/settings_dialog_pages.h"
#include "editor/editor.h"
#include "editor/game_links.h"
#include "ui/palette.h"
#include "ui/primitives.h"
#include "ui/widgets.h"

namespace pinmark {

namespace {

// A button whose label is fitted into it by drawTextWithin (names can be long).
bool drawNameButton(const Ui& ui, const Rect& r, std::string_view name) {
  // The button gets an empty label because the name is drawn over it, 10 pixels in from either
  // side. The press is kept until the text is drawn, so the name also shows in the frame of the
  // click.
  const bool pressed = drawPillButton(ui, r, "", {.radius = 7, .active = false});
  drawTextWithin(ui, name, 11, false, r.x + 10, r.y + r.h / 2, r.w - 20, ColorText);
  return pressed;
}

void drawOnlyLinkedCard(Editor& ed, const Ui& ui, const GamesPageLayout& l) {
  const Rect& c = l.onlyCard;
  fillRoundedRect(ui.dst, c.x, c.y, c.w, c.h, 8, ColorCardBg);
  strokeRoundedRect(ui.dst, c.x, c.y, c.w, c.h, 8, ColorBorderSubtle);
  drawTextWithin(ui, "Only With Linked Games", 12, true, l.onlyTitle.x, l.onlyTitle.y, l.onlyTextW,
                 ColorText);
  drawTextWithin(ui, "Hides the crosshair while other programs are in front", 10, false,
                 l.onlySub.x, l.onlySub.y, l.onlyTextW, ColorTextDim);
  if (drawSwitch(ui, l.onlySwitch, ed.state.onlyWithLinkedGames)) {
    ui.in.justPressed = false;
    ed.configChanged();
  }
}

// Builds one link from two choices kept in the editor between frames: the program's name and the
// preset. Pick and the preset button each step through a list with nextInList; Link hands both
// choices to linkProgram.
void drawLinkRow(Editor& ed, const Ui& ui, const GamesPageLayout& l) {
  drawTextInput(ui, "game_program", l.programField, ed.gameProgramInput,
                {.placeholder = "game.exe"});
  if (drawPillButton(ui, l.pickButton, "Pick", {.radius = 7, .active = false})) {
    ui.in.justPressed = false;
    // The callback may be unset; an empty list then takes the same path as no open windows and
    // leaves the note.
    const std::vector<std::string> open =
        ed.callbacks.openPrograms ? ed.callbacks.openPrograms() : std::vector<std::string>{};
    ed.gameProgramInput = nextInList(open, ed.gameProgramInput);
    ed.gamesNote = open.empty() ? "No program has a window open." : "";
  }
  const std::vector<std::string> presets = presetChoices(ed.state);
  // The remembered choice may be missing from the current presets. It falls back to the active one
  // before the button is drawn, so the name shown is the one Link will use.
  if (std::find(presets.begin(), presets.end(), ed.gamePresetChoice) == presets.end())
    ed.gamePresetChoice = ed.state.activePreset;
  if (drawNameButton(ui, l.presetButton, ed.gamePresetChoice)) {
    ui.in.justPressed = false;
    ed.gamePresetChoice = nextInList(presets, ed.gamePresetChoice);
  }
  if (drawPillButton(ui, l.linkButton, "Link",
                     {.radius = 7, .active = true, .accent = ColorAccent})) {
    ui.in.justPressed = false;
    const Status st = linkProgram(ed.state, ed.gameProgramInput, ed.gamePresetChoice);
    // On failure the typed program stays in the field beside the error. On success the note and
    // the field are cleared and the change is reported.
    ed.gamesNote = st.ok() ? "" : st.error();
    if (st.ok()) {
      ed.gameProgramInput.clear();
      ed.configChanged();
    }
  }
}

// Shows up to kGameRowsShown links starting at ed.gamesFirstRow, which is an index into the links
// and not a page number.
void drawLinks(Editor& ed, const Ui& ui, const GamesPageLayout& l) {
  std::vector<GamePreset>& links = ed.state.gamePresets;
  // The list can be shorter than when this index was set: with 4 links left and a first row of 4,
  // the view returns to the start.
  if (ed.gamesFirstRow >= links.size()) ed.gamesFirstRow = 0;
  for (size_t i = 0; i < kGameRowsShown; ++i) {
    const size_t k = ed.gamesFirstRow + i;
    if (k >= links.size()) break;
    const Rect& r = l.rows[i];
    fillRoundedRect(ui.dst, r.x, r.y, r.w, r.h, 8, ColorCardBg);
    strokeRoundedRect(ui.dst, r.x, r.y, r.w, r.h, 8, ColorBorderSubtle);
    const Point p = GamesPageLayout::programAt(r), q = GamesPageLayout::presetAt(r);
    drawTextWithin(ui, links[k].program, 11, true, p.x, p.y, GamesPageLayout::programW(),
                   ColorText);
    drawTextWithin(ui, links[k].preset, 11, false, q.x, q.y, GamesPageLayout::presetW(r),
                   ColorAccent);
    if (drawPillButton(ui, GamesPageLayout::removeAt(r), "x", {.radius = 6, .active = false})) {
      ui.in.justPressed = false;
      unlinkProgram(ed.state, k);
      ed.configChanged();
      // Unlinking changes the list that links refers to, so k may no longer match the remaining
      // rows. The loop stops here and the next draw starts from the new list.
      break;
    }
  }
  if (links.size() > kGameRowsShown &&
      drawPillButton(ui, l.moreButton, "More", {.radius = 7, .active = false})) {
    ui.in.justPressed = false;
    // Moves on by a whole page and wraps to the first link once past the end.
    ed.gamesFirstRow += kGameRowsShown;
    if (ed.gamesFirstRow >= links.size()) ed.gamesFirstRow = 0;
  }
}

}  // namespace

// The note comes last, so a message set by Pick or Link in this frame is already shown in it.
void drawSettingsGamesPage(Editor& ed, const Ui& ui, const Rect& page) {
  const GamesPageLayout l = gamesPageLayout(page);
  drawOnlyLinkedCard(ed, ui, l);
  drawLinkRow(ed, ui, l);
  drawLinks(ed, ui, l);
  const std::string_view none =
      ed.state.gamePresets.empty() ? "No program has a preset of its own yet." : "";
  // A message from Pick or Link takes precedence over the hint for an empty list; the colour below
  // follows the same test.
  const std::string_view note = ed.gamesNote.empty() ? none : std::string_view(ed.gamesNote);
  if (!note.empty())
    drawTextWithin(ui, note, 10, false, l.note.x, l.note.y, l.noteW,
                   ed.gamesNote.empty() ? ColorTextDim : ColorDanger);
}

}  // namespace pinmark
