// Shows one search match in a MatchViewDialog over CheckEntryData.
#pragma once

#include "data/month_file.h"

class Window;

// Fills CheckEntryData from the address lines and the record, runs the view
// with parent as its parent; false when the user stopped the search (Cancel).
bool ShowMatch(Window* parent, const MonthFileRecord& match);
