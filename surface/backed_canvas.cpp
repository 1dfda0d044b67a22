#include "surface/backed_canvas.h"

namespace quorex {

void BackedCanvas::EndFrame() {
  target_.EndPaintingOnWindow();
  if (journal_.Full()) Renew();
}

// Drawing the journal on the backing picture makes it whole whatever part of it is older.
void BackedCanvas::CatchUp() {
  if (journal_.Empty()) return;
  target_.PaintOnBacking(journal_.Ops());
  journal_.Clear();
}

// Empties a long journal: the window's picture copied to the backing costs one screen's copy,
// where drawing the journal again would cost as much as the frames that filled it. Where the
// window's picture is not whole the journal is drawn instead.
void BackedCanvas::Renew() {
  if (journal_.Empty()) return;
  if (target_.CopyWindowToBacking()) {
    journal_.Clear();
  } else {
    CatchUp();
  }
}

}  // namespace quorex
