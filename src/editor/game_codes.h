// Game crosshair codes (CS2, Valorant) in the editor: a code pasted into the Community search
// box becomes an own preset, and the "Copy as game code" dialog shows the active crosshair's
// codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pinmark {

class Editor;

// Whether the search text (white space around it ignored) is meant as a game code rather than a
// search: it starts with "0;" (Valorant), "CSGO-", or "CS" followed by at least 18 characters
// without white space (CS2). A malformed code counts, so that the import can say what is wrong.
bool isGameCodeSearch(std::string_view search);

// The screen height codes are read and written for: the overlay monitor's height where the host
// knows it, else 1080.
int64_t gameCodeRenderHeight(const Editor& ed);

// Imports the code as the own preset "CS2 crosshair" or "Valorant crosshair" (numbered as
// "CS2 crosshair (2)" when the name is taken) and makes it active; the toast says what is
// approximated, or why the code was refused.
void importGameCode(Editor& ed, std::string_view text);

// The active crosshair's codes as the dialog shows them.
struct GameCodeTexts {
  std::string csCode, csCommands, valorantCode;
  std::vector<std::string> lost;  // what neither code holds, each sentence once
};
GameCodeTexts activeGameCodes(const Editor& ed);

// Opens the "Copy as game code" dialog (the preset menu closes).
void openGameCodeDialog(Editor& ed);

}  // namespace pinmark
