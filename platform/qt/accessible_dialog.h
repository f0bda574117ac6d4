// Names a template dialog's edits for assistive technology: each edit is
// tied (as the label's buddy) to the static text that stands before it,
// the nearest label to its left on its line, or else the one just above
// it. A label with a mnemonic keeps the control its mnemonic moves to.
// Internal to the platform; run by the dialog builder.
//
// Does not: change a label's text, what it draws, or any key.
#pragma once

namespace platform {

class DialogWindow;

void NameEditsByLabels(DialogWindow& window);

}  // namespace platform
