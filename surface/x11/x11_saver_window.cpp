#include "surface/x11/x11_saver_window.h"

namespace quorex::x11 {

X11SaverWindow::X11SaverWindow(
    SaverWindowEvents& events, bool& open,
    const std::function<std::unique_ptr<HeldWindow>(X11SaverWindow&)>& hold)
    : events_(events), open_(open), held_(hold(*this)) {
  SetCanvasSize(held_->Width(), held_->Height());
  open_ = true;
}

X11SaverWindow::~X11SaverWindow() { Destroy(); }

// The held window stays until this object goes: a close reported from within one of its own
// handlers returns into it.
void X11SaverWindow::Destroy() {
  if (!open_) return;
  timer_ = false;
  held_->Close();
  open_ = false;
}

void X11SaverWindow::Resize(int width, int height) {
  SetCanvasSize(width, height);
  SetBackgroundColor(GetBackgroundColor());
}

void X11SaverWindow::Paint(const CanvasOp& op) {
  if (open_) held_->Draw(op);
}

}  // namespace quorex::x11
