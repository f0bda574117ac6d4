// Icon QF_ICON: a green check with a blue pen writing on it, as XPM rows.
#include "platform/resource.h"
#include "resources/resources.h"

namespace {
// The first string gives width, height, number of colours and characters per pixel: 32 by 32, 5
// colours, 1 character. So five colour lines follow, then 32 rows of 32 characters, 38 strings in
// all. A row or colour added or removed must be matched in that first string. The colour None
// makes "." transparent, so the window behind shows around the check.
const char* const QfIcon[] = {
    "32 32 5 1",
    ". c None",
    "k c #202020",
    "g c #DCEFD8",
    "d c #6A7F66",
    "b c #2A4FA8",
    "................................",
    "................................",
    "............................bbb.",
    "...........................bbbb.",
    "..........................bbbb..",
    ".........................bbbb...",
    ".........................bbb....",
    "........................bbb.....",
    ".kkkkkkkkkkkkkkkkkkkkkkbbbbkkkk.",
    ".kggggggggggggggggggggbbbbggggk.",
    ".kgggggggggggggggggggbbbbgggggk.",
    ".kgggggggggggggggggggbbbdddddgk.",
    ".kggggggggggggggggggbbbgggggdgk.",
    ".kgggggggggggggggggbbbbgggggdgk.",
    ".kggddddddddddddddbbbbdgggggdgk.",
    ".kgggggggggggggggbbbbgdddddddgk.",
    ".kgggggggggggggggbbbggggggggggk.",
    ".kggggggggggggggbbbgggggggggggk.",
    ".kgggggggggggggbbbbgggggggggggk.",
    ".kggddddddddddbbbbddddddddggggk.",
    ".kgggggggggggbkkbgggggggggggggk.",
    ".kgggggggggggbkkggggggggggggggk.",
    ".kgggggggggggkggggggggggggggggk.",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................"
};
}  // namespace

// The name is what a window class passes to LoadIcon to find these rows.
void RegisterIcon() { RegisterIconResource("QF_ICON", QfIcon); }
