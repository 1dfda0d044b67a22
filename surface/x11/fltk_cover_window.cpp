#include "surface/x11/fltk_cover_window.h"

#include <FL/Fl.H>
#include <FL/x.H>

namespace quorex::x11 {
namespace {

// Any close from outside is the show's close request; the owner decides how to close.
void RequestClose(Fl_Widget*, void* events) {
  static_cast<SaverWindowEvents*>(events)->Form_CloseRequested();
}

Fl_Window* OpenCover(const Monitor& monitor, SaverWindowEvents& events) {
  auto* cover = new Fl_Window(monitor.left, monitor.top, monitor.width, monitor.height, "Cover");
  cover->border(0);
  cover->clear_border();
  cover->set_override();
  cover->color(FL_BLACK);
  cover->end();
  cover->callback(&RequestClose, &events);
  cover->show();
  // Override-redirect windows get no name from FLTK; tools find the covers by theirs.
  XStoreName(fl_display, fl_xid(cover), "Cover");
  return cover;
}

}  // namespace

FltkCovers::FltkCovers(std::vector<Monitor> monitors, SaverWindowEvents& events)
    : monitors_(std::move(monitors)), events_(events) {}

FltkCovers::~FltkCovers() { Close(); }

void FltkCovers::Show(Fl_Window& saver) {
  if (watch_) return;
  watch_ = std::make_unique<WindowWatch>([this] { events_.Form_CloseRequested(); });
  watch_->Add(saver, true);
  for (const Monitor& monitor : monitors_) {
    covers_.push_back(OpenCover(monitor, events_));
    watch_->Add(*covers_.back(), false);
  }
  // Where a monitor overlaps the primary, the show stays in front.
  if (!covers_.empty()) XRaiseWindow(fl_display, fl_xid(&saver));
}

void FltkCovers::Close() {
  watch_.reset();
  for (Fl_Window* cover : covers_) {
    cover->hide();
    Fl::delete_widget(cover);  // deleted once no event handler of it is running
  }
  covers_.clear();
}

void FltkCovers::SetPointerVisible(bool visible) {
  for (Fl_Window* cover : covers_) cover->cursor(visible ? FL_CURSOR_DEFAULT : FL_CURSOR_NONE);
}

}  // namespace quorex::x11
