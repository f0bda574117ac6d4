// Start New Year (command 160): carries the outstanding entries of an
// account's thirteen months into a new month 0.
#pragma once

class Window;
void StartNewYearCommand(Window* frame);
