// Search (command 135): the Search Parameters dialog (template 150) and the
// pass over the month files, each match shown in a MatchViewDialog.
#pragma once

class Window;
void SearchCommand(Window* frame);
