// Names a template dialog's edits for assistive technology by the static
// text that stands before each: the nearest label to its left on its line,
// or else the label just above it (with the label lines stacked over that
// one, so "Please enter your" / "ending balance:" read as one). A label
// without a mnemonic also becomes the edit's buddy, which gives the label
// relation; a label with one keeps the control its mnemonic moves to, as
// the template's order says. Internal to the platform; run by the dialog
// builder.
//
// Does not: change what a label draws, or any key.
#pragma once

namespace platform {

class DialogWindow;

void NameEditsByLabels(DialogWindow& window);

}  // namespace platform
