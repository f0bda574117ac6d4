// The scale the user asks for with QUILLFEN_SCALE (for example 1.5, or
// 150%): the whole designed layout is drawn that much larger, as on a
// high-DPI screen, every pixel position in proportion. Set before the
// toolkit starts; it replaces the screen's own factor, so that the layout
// is exactly that much larger. The desktop's text size (X11's Xft.dpi) the
// toolkit follows by itself the same way. Internal to the platform.
//
// Does not: change a font's size apart from the layout, or override the
// toolkit's own QT_SCALE_FACTOR when that is set.
#pragma once

#include <QSize>
#include <optional>
#include <string>

namespace platform {

// The factor a QUILLFEN_SCALE value asks for (1 to 4), or nothing with the
// reason in problem; an empty value asks for nothing and is no problem.
std::optional<double> ParseScale(const std::string& value, std::string& problem);

// Reads QUILLFEN_SCALE and hands the factor to the toolkit; a value that is
// no scale is reported on standard error and ignored.
void ApplyRequestedScale();

// The scale to draw at for a screen of screen device pixels and a layout
// of designed pixels at 96 dpi: the asked scale when the screen holds the
// layout, otherwise the largest smaller one, in tenths of the asked (as a
// dialog steps down its base units), that it does, and never below 1.
// An empty designed size fits at any scale.
double FittingScale(double asked, QSize screen, QSize designed);

// Before the toolkit starts (and before any other thread): reads the
// primary screen's size and scale through a toolkit application in a child
// process and, where that scale leaves
// the screen too small for designed, asks the toolkit for the fitting one
// in place of the desktop's (QT_SCALE_FACTOR, as ApplyRequestedScale does).
void FitScaleToScreen(int& argc, char** argv, QSize designed);

}  // namespace platform
