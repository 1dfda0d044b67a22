#include "surface/x11/fltk_saver_window.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "surface/x11/fltk_monitors.h"

namespace quorex::x11 {
namespace {

constexpr double kTimerInterval = 0.001;

int16_t ShiftState() {
  const int state = Fl::event_state();
  return static_cast<int16_t>(((state & FL_SHIFT) ? 1 : 0) | ((state & FL_CTRL) ? 2 : 0) |
                              ((state & FL_ALT) ? 4 : 0));
}

}  // namespace

class FltkSaverWindow::Frame final : public Fl_Window {
 public:
  Frame(FltkSaverWindow& owner, int w, int h)
      : Fl_Window(0, 0, w, h, "Form1"), owner_(owner) {}

  void draw() override { owner_.Repaint(); }

  int handle(int event) override {
    SaverWindowEvents& events = owner_.events_;
    switch (event) {
      case FL_PUSH:
      case FL_ENTER:  // its coordinates may be stale; ReportPointer gives the opening position
      case FL_FOCUS:
      case FL_UNFOCUS:
        return 1;  // wanted, so that releases, moves and keys follow
      case FL_RELEASE:
        events.Form_Click();
        return 1;
      case FL_KEYDOWN:
      case FL_SHORTCUT:
        events.Form_KeyDown(static_cast<int16_t>(Fl::event_key() & 0x7FFF), ShiftState());
        return 1;
      case FL_MOVE:
      case FL_DRAG: {
        float x = 0, y = 0;
        owner_.ToLogical(Fl::event_x(), Fl::event_y(), x, y);
        events.Form_MouseMove(static_cast<int16_t>((Fl::event_buttons() >> 24) & 7), ShiftState(),
                              x, y);
        return 1;
      }
      default:
        return Fl_Window::handle(event);
    }
  }

 private:
  FltkSaverWindow& owner_;
};

FltkSaverWindow::FltkSaverWindow(SaverWindowEvents& events, bool& open)
    : events_(events), open_(open) {
  fl_open_display();
  const Desk desk = ReadDesk();
  width_ = desk.Primary().width;
  height_ = desk.Primary().height;
  window_ = new Frame(*this, width_, height_);
  window_->position(desk.Primary().left, desk.Primary().top);
  covers_ = std::make_unique<FltkCovers>(desk.Covered(), events_);
  window_->border(0);
  window_->clear_border();
  window_->set_override();  // above every other window, with or without a window manager
  window_->color(fl_rgb_color(192, 192, 192));
  window_->end();
  window_->callback([](Fl_Widget*, void* self) {
    // The window manager's close: the owner decides how to close.
    static_cast<FltkSaverWindow*>(self)->events_.Form_CloseRequested();
  }, this);
  SetCanvasSize(width_, height_);
  open_ = true;
}

FltkSaverWindow::~FltkSaverWindow() { Destroy(); }

void FltkSaverWindow::Show() {
  window_->show();
  // FLTK names no override-redirect window; tools that look for the saver find it by its title.
  XStoreName(fl_display, fl_xid(window_), "Form1");
  Fl::flush();
  offscreen_ = fl_create_offscreen(width_, height_);
  copyGc_ = XCreateGC(fl_display, offscreen_, 0, nullptr);  // graphics exposures on
  FillCanvas(GetBackgroundColor());
  RepaintFirstExposure();
  Fl::grab(window_);  // keys and buttons come to the show wherever the focus was
  window_->take_focus();
  Present();
  // As on Windows, a window opening under the pointer reports where it rests, in the first
  // yield; X sends no motion for a pointer that has not moved.
  Fl::add_timeout(0.0, &ReportPointer, this);
  covers_->Show(*window_);
}

void FltkSaverWindow::ReportPointer(void* self) {
  auto* window = static_cast<FltkSaverWindow*>(self);
  if (!window->window_) return;
  int x = 0, y = 0;
  Fl::get_mouse(x, y);
  float logicalX = 0, logicalY = 0;
  window->ToLogical(x - window->window_->x_root(), y - window->window_->y_root(), logicalX,
                    logicalY);
  window->events_.Form_MouseMove(0, 0, logicalX, logicalY);
}

void FltkSaverWindow::SetTimerEnabled(bool enabled) {
  if (enabled == timer_ || !window_) return;
  timer_ = enabled;
  if (enabled) {
    Fl::add_timeout(kTimerInterval, &Tick, this);
  } else {
    Fl::remove_timeout(&Tick, this);
  }
}

void FltkSaverWindow::Tick(void* self) {
  auto* window = static_cast<FltkSaverWindow*>(self);
  if (!window->timer_) return;
  Fl::repeat_timeout(kTimerInterval, &Tick, self);
  window->events_.tmrExitNotify_Timer();
}

void FltkSaverWindow::Destroy() {
  if (!window_) return;
  covers_->Close();
  Fl::remove_timeout(&ReportPointer, this);
  SetTimerEnabled(false);
  EndDrawing();
  if (Fl::grab() == window_) Fl::grab(nullptr);
  window_->hide();
  Fl::delete_widget(window_);  // deleted once no event handler of it is running
  window_ = nullptr;
  if (offscreen_) fl_delete_offscreen(offscreen_);
  offscreen_ = 0;
  if (copyGc_) XFreeGC(fl_display, copyGc_);
  copyGc_ = nullptr;
  journal_.Clear();
  open_ = false;
}

void FltkSaverWindow::SetPointerVisible(bool visible) {
  if (window_) window_->cursor(visible ? FL_CURSOR_DEFAULT : FL_CURSOR_NONE);
  covers_->SetPointerVisible(visible);
}

void FltkSaverWindow::Present() {
  if (!window_) return;
  EndDrawing();
  if (journal_.Full()) RenewBacking();
}

void FltkSaverWindow::Draw(const CanvasOp& op) {
  if (!offscreen_) return;
  if (!drawing_) {
    // Kept open across the frame's drawings until its yield. The window's graphics context is
    // FLTK's, left unclipped by every repaint, so that a frame sends the server its drawings
    // and nothing else.
    surface_ = Fl_Surface_Device::surface();
    Fl_Display_Device::display_device()->set_current();
    if (!gc_) {
      window_->make_current();
      gc_ = fl_gc;
    }
    fl_window = fl_xid(window_);
    fl_gc = gc_;
    painter_.Reset();
    drawing_ = true;
  }
  painter_.Paint(op, width_, height_);
  journal_.Add(op);
}

void FltkSaverWindow::EndDrawing() {
  if (!drawing_) return;
  surface_->set_current();
  drawing_ = false;
}

// FLTK's expose handling: the exposed part, clipped by FLTK, from the backing pixmap.
void FltkSaverWindow::Repaint() {
  if (!offscreen_) return;
  CatchUpBacking();
  fl_copy_offscreen(0, 0, width_, height_, offscreen_, 0, 0);
  fl_clip_region(nullptr);  // FLTK leaves the exposed region as the window's clip
}

// The server exposes the window as it maps it. Answered now, while the picture is one fill,
// that costs one copy; left to FLTK, it would be repainted in a later yield from a journal
// holding the show's first frames.
void FltkSaverWindow::RepaintFirstExposure() {
  EndDrawing();
  Display* display = fl_display;
  const ::Window xid = fl_xid(window_);
  XSync(display, False);
  XEvent event;
  bool exposed = false;
  while (XCheckTypedWindowEvent(display, xid, Expose, &event)) exposed = true;
  if (!exposed) return;
  CatchUpBacking();
  XCopyArea(display, offscreen_, xid, copyGc_, 0, 0, static_cast<unsigned>(width_),
            static_cast<unsigned>(height_), 0, 0);
}

// Brings the backing pixmap up to date by drawing the journal on it.
void FltkSaverWindow::CatchUpBacking() {
  if (journal_.Empty()) return;
  fl_begin_offscreen(offscreen_);
  painter_.Reset();
  for (const CanvasOp& op : journal_.Ops()) painter_.Paint(op, width_, height_);
  fl_end_offscreen();
  painter_.Reset();
  journal_.Clear();
}

// Empties a long journal: the window's picture copied to the pixmap costs one screen's copy,
// where drawing the journal again would cost as much as the frames that filled it. The server
// is held meanwhile, so that no window can cover or expose ours between the check and the copy;
// the journal is drawn instead where the window's picture is not whole.
void FltkSaverWindow::RenewBacking() {
  Display* display = fl_display;
  const ::Window xid = fl_xid(window_);
  XGrabServer(display);
  XSync(display, False);  // every exposure so far is now in the queue
  XEvent exposure;
  const bool exposed = XCheckTypedWindowEvent(display, xid, Expose, &exposure);
  if (exposed) XPutBackEvent(display, &exposure);  // FLTK repaints it in this yield
  if (exposed || !CopyWindowToBacking()) {
    CatchUpBacking();
  } else {
    journal_.Clear();
  }
  XUngrabServer(display);
  XFlush(display);
}

// False when part of the window could not be read (covered or unmapped); the pixmap then
// holds the window's picture where it could, its older picture elsewhere.
bool FltkSaverWindow::CopyWindowToBacking() {
  Display* display = fl_display;
  XCopyArea(display, fl_xid(window_), offscreen_, copyGc_, 0, 0, static_cast<unsigned>(width_),
            static_cast<unsigned>(height_), 0, 0);
  XSync(display, False);
  XEvent event;
  bool whole = true;
  while (XCheckTypedWindowEvent(display, offscreen_, GraphicsExpose, &event)) whole = false;
  XCheckTypedWindowEvent(display, offscreen_, NoExpose, &event);
  return whole;
}

void FltkSaverWindow::FillCanvas(int32_t color) {
  Draw({CanvasOp::Kind::Fill, 1, color, {}, {}, 0});
}

void FltkSaverWindow::CanvasLine(PixelPoint from, PixelPoint to, int32_t color) {
  Draw({CanvasOp::Kind::Line, static_cast<int16_t>(PenWidth()), color, from, to, 0});
}

void FltkSaverWindow::CanvasBox(PixelPoint a, PixelPoint b, int32_t color) {
  Draw({CanvasOp::Kind::Box, static_cast<int16_t>(PenWidth()), color, a, b, 0});
}

void FltkSaverWindow::CanvasCircle(PixelPoint centre, int radius, int32_t color) {
  Draw({CanvasOp::Kind::Circle, static_cast<int16_t>(PenWidth()), color, centre, {}, radius});
}

}  // namespace quorex::x11
