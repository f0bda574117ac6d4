// The host's font configuration, read on a thread of its own while the
// toolkit connects to the display: the first text measured (the frame's
// row height, the menu bar) then finds it ready instead of parsing the
// configuration on the way to the first frame. Internal to the platform.
//
// Does not: choose or load a font (the toolkit's font database does), or
// change which fonts the host offers.
#pragma once

namespace platform {

// Starts reading the configuration; a second call does nothing.
void StartFontSetup();

// Waits until the configuration has been read; returns at once when it
// was never started or has been waited for.
void FinishFontSetup();

}  // namespace platform
