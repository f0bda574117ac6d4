// How a template dialog reads to assistive technology, by its controls'
// places. Its edits are named by the static text that stands before each:
// the nearest label to its left on its line, or else the label just above
// it (with the label lines stacked over that one, so "Please enter your" /
// "ending balance:" read as one); where one label text names several edits
// ("From:"), each is named with the group box around it ("Numbers From:").
// Its static texts read as lines: a caption with a leader
// ("Difference.......") reads with the figures of its line ("Difference
// $ 0.00"), and lines stacked with one left edge (an address) read as one,
// "Jane Doe, 1 Main St, ...". Internal to the platform; run by the dialog
// builder and the labels' accessible interface.
//
// Does not: make a label the edit's buddy (a label's buddy is the control
// its mnemonic moves to, by the template's order, and a label without a
// mnemonic has none), change what a label draws, or any key.
#pragma once

#include <QString>

namespace platform {

class DialogWindow;
class StaticWindow;

void NameEditsByLabels(DialogWindow& window);

// What a static text reads as: its name, and the static it is read with
// (its line's caption, or the first line of its block), nullptr when it
// reads on its own.
struct LabelReading {
  QString name;
  StaticWindow* readBy = nullptr;
};
// Read from the controls' texts and places now (the figures change after
// the dialog is built).
LabelReading ReadLabel(const DialogWindow& window, const StaticWindow& label);

}  // namespace platform
