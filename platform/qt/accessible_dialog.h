// Names a template dialog's edits for assistive technology by the static
// text that stands before each: the nearest label to its left on its line,
// or else the label just above it (with the label lines stacked over that
// one, so "Please enter your" / "ending balance:" read as one). Internal
// to the platform; run by the dialog builder.
//
// Does not: make a label the edit's buddy (a label's buddy is the control
// its mnemonic moves to, by the template's order, and a label without a
// mnemonic has none), change what a label draws, or any key.
#pragma once

namespace platform {

class DialogWindow;

void NameEditsByLabels(DialogWindow& window);

}  // namespace platform
