// The type of the setup dialog: the classic forms face the twip layout was drawn for, with
// fallbacks measured to fit.
#pragma once

#include <windows.h>

#include "surface/dialog_description.h"

namespace quorex::win32 {

// The font for the dialog's captions at `dpi` pixels per inch: 8-point "MS Sans Serif" (current
// Windows maps it to Microsoft Sans Serif), else "Microsoft Sans Serif", else "Tahoma", the first
// this system has in which every caption fits its control; failing all three, the system's
// message face, made smaller until they fit. The caller deletes it.
HFONT CreateDialogFont(const DialogDescription& description, int dpi);

// The room, in pixels, a control of `kind` that is `width` pixels wide gives its caption.
int CaptionRoom(ControlKind kind, int width, int dpi);

}  // namespace quorex::win32
