// The look of every window: the toolkit's Fusion style, with the menu
// bar's overflow arrow (the standard icon every menu bar asks for when it
// is made, shown only when the menus do not fit) read the first time it is
// drawn. Reading it when the frame's menu bar is made would load the
// toolkit's image-format plugins on the way to the first frame. Internal to
// the platform.
//
// Does not: change how anything looks or behaves.
#pragma once

class QStyle;

namespace platform {

// A new style for the application; nullptr when the toolkit has no Fusion.
QStyle* NewProgramStyle();

}  // namespace platform
