// Case-blind search over crosshair names, descriptions and authors. Both the stored search text
// and the searched-for text are folded by the same rule in the server, so the two databases
// (whose own case rules differ) find the same crosshairs; the stores then look for the folded
// text as a plain substring, so characters such as % and _ are taken literally.
#pragma once

#include <string>
#include <string_view>

namespace pinmark::server {

// Lower-cases ASCII, Latin-1, Latin Extended-A, basic Greek and basic Cyrillic letters; every
// other character stays as it is.
std::string foldForSearch(std::string_view text);

// The stored search text of a crosshair: the three folded fields, separated by a character
// that no search text contains, so that a match never spans two fields.
std::string crosshairSearchText(std::string_view name, std::string_view description,
                                std::string_view author);

// The folded text a search looks for (without the field separator, which no query can match).
std::string searchKey(std::string_view query);

}  // namespace pinmark::server
