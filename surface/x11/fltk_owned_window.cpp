#include "surface/x11/fltk_owned_window.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "surface/x11/fltk_monitors.h"
#include "surface/x11/window_errors.h"

namespace quorex::x11 {
namespace {

int16_t ShiftState() {
  const int state = Fl::event_state();
  return static_cast<int16_t>(((state & FL_SHIFT) ? 1 : 0) | ((state & FL_CTRL) ? 2 : 0) |
                              ((state & FL_ALT) ? 4 : 0));
}

}  // namespace

class OwnedWindow::Frame final : public Fl_Window {
 public:
  Frame(OwnedWindow& owner, int w, int h) : Fl_Window(0, 0, w, h, "Form1"), owner_(owner) {}

  void draw() override { owner_.Repaint(); }

  int handle(int event) override {
    X11SaverWindow& saver = owner_.owner_;
    SaverWindowEvents& events = saver.Events();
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
        saver.ToLogical(Fl::event_x(), Fl::event_y(), x, y);
        events.Form_MouseMove(static_cast<int16_t>((Fl::event_buttons() >> 24) & 7), ShiftState(),
                              x, y);
        return 1;
      }
      default:
        return Fl_Window::handle(event);
    }
  }

 private:
  OwnedWindow& owner_;
};

OwnedWindow::OwnedWindow(X11SaverWindow& owner) : owner_(owner) {
  fl_open_display();
  const Desk desk = ReadDesk();
  width_ = desk.Primary().width;
  height_ = desk.Primary().height;
  window_ = new Frame(*this, width_, height_);
  window_->position(desk.Primary().left, desk.Primary().top);
  covers_ = std::make_unique<FltkCovers>(desk.Covered(), owner_.Events());
  window_->border(0);
  window_->clear_border();
  window_->set_override();  // above every other window, with or without a window manager
  window_->color(fl_rgb_color(192, 192, 192));
  window_->end();
  window_->callback([](Fl_Widget*, void* self) {
    // The window manager's close: the owner decides how to close.
    static_cast<OwnedWindow*>(self)->owner_.Events().Form_CloseRequested();
  }, this);
}

OwnedWindow::~OwnedWindow() { Close(); }

void OwnedWindow::Show() {
  window_->show();
  xid_ = fl_xid(window_);
  NoteErrorsAbout(xid_, true);  // FLTK's handler goes on reporting every other error
  // FLTK names no override-redirect window; tools that look for the saver find it by its title.
  XStoreName(fl_display, xid_, "Form1");
  Fl::flush();
  backing_ = XCreatePixmap(fl_display, xid_, static_cast<unsigned>(width_),
                           static_cast<unsigned>(height_), static_cast<unsigned>(fl_visual->depth));
  copyGc_ = XCreateGC(fl_display, backing_, 0, nullptr);  // graphics exposures on
  painter_.emplace(fl_display, xid_, fl_visual->visual, fl_colormap);
  owner_.Resize(width_, height_);  // the background, now that there is a picture
  RepaintFirstExposure();
  Fl::grab(window_);  // keys and buttons come to the show wherever the focus was
  window_->take_focus();
  EndFrame();
  // As on Windows, a window opening under the pointer reports where it rests, in the first
  // yield; X sends no motion for a pointer that has not moved.
  Fl::add_timeout(0.0, &ReportPointer, this);
  covers_->Show(*window_);
}

void OwnedWindow::ReportPointer(void* self) {
  auto* owned = static_cast<OwnedWindow*>(self);
  if (!owned->window_) return;
  int x = 0, y = 0;
  Fl::get_mouse(x, y);
  float logicalX = 0, logicalY = 0;
  owned->owner_.ToLogical(x - owned->window_->x_root(), y - owned->window_->y_root(), logicalX,
                          logicalY);
  owned->owner_.Events().Form_MouseMove(0, 0, logicalX, logicalY);
}

void OwnedWindow::Close() {
  if (!window_) return;
  covers_->Close();
  Fl::remove_timeout(&ReportPointer, this);
  if (Fl::grab() == window_) Fl::grab(nullptr);
  window_->hide();
  Fl::delete_widget(window_);  // deleted once no event handler of it is running
  window_ = nullptr;
  painter_.reset();
  if (backing_) XFreePixmap(fl_display, backing_);
  backing_ = 0;
  if (copyGc_) XFreeGC(fl_display, copyGc_);
  copyGc_ = nullptr;
  canvas_.Forget();
}

bool OwnedWindow::Lost() const { return window_ && ErrorSeenAbout(xid_); }

void OwnedWindow::SetPointerVisible(bool visible) {
  if (window_) window_->cursor(visible ? FL_CURSOR_DEFAULT : FL_CURSOR_NONE);
  covers_->SetPointerVisible(visible);
}

void OwnedWindow::Draw(const CanvasOp& op) {
  if (backing_) canvas_.Draw(op);
}

void OwnedWindow::EndFrame() {
  if (window_) canvas_.EndFrame();
}

void OwnedWindow::PaintOnWindow(const CanvasOp& op) { painter_->Paint(xid_, op, width_, height_); }

void OwnedWindow::PaintOnBacking(const std::vector<CanvasOp>& ops) {
  for (const CanvasOp& op : ops) painter_->Paint(backing_, op, width_, height_);
}

// FLTK's expose handling: the exposed part, clipped by FLTK, from the backing pixmap.
void OwnedWindow::Repaint() {
  if (!backing_) return;
  canvas_.CatchUp();
  fl_copy_offscreen(0, 0, width_, height_, backing_, 0, 0);
  fl_clip_region(nullptr);  // FLTK leaves the exposed region as the window's clip
}

// The server exposes the window as it maps it. Answered now, while the picture is one fill,
// that costs one copy; left to FLTK, it would be repainted in a later yield from a journal
// holding the show's first frames.
void OwnedWindow::RepaintFirstExposure() {
  XSync(fl_display, False);
  XEvent event;
  bool exposed = false;
  while (XCheckTypedWindowEvent(fl_display, xid_, Expose, &event)) exposed = true;
  if (!exposed) return;
  canvas_.CatchUp();
  XCopyArea(fl_display, backing_, xid_, copyGc_, 0, 0, static_cast<unsigned>(width_),
            static_cast<unsigned>(height_), 0, 0);
}

// The server is held meanwhile, so that no window can cover or expose ours between the check
// and the copy. The copy leaves the pixmap holding the window's picture where it could read it,
// its older picture elsewhere.
bool OwnedWindow::CopyWindowToBacking() {
  Display* display = fl_display;
  XGrabServer(display);
  XSync(display, False);  // every exposure so far is now in the queue
  XEvent event;
  bool whole = !XCheckTypedWindowEvent(display, xid_, Expose, &event);
  if (!whole) {
    XPutBackEvent(display, &event);  // FLTK repaints it in this yield
  } else {
    XCopyArea(display, xid_, backing_, copyGc_, 0, 0, static_cast<unsigned>(width_),
              static_cast<unsigned>(height_), 0, 0);
    XSync(display, False);
    while (XCheckTypedWindowEvent(display, backing_, GraphicsExpose, &event)) whole = false;
    XCheckTypedWindowEvent(display, backing_, NoExpose, &event);
  }
  XUngrabServer(display);
  XFlush(display);
  return whole;
}

}  // namespace quorex::x11
