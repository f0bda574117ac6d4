// Start New Year (command 160): keeps the year it closes in a folder of its
// own inside the account's folder, and carries the outstanding entries of
// the account's thirteen months into a new month 0.
#pragma once

class Window;
void StartNewYearCommand(Window* frame);
