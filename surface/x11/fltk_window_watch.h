// Guards the show's X windows against other X clients, any of which may destroy, unmap or ask to
// close any window: a window destroyed or asked to close from outside is reported, to be closed
// like any close from outside (left to FLTK, tearing a destroyed window down crashes, and a
// close request is ignored while the show holds the grab); one unmapped from outside is mapped
// and raised again, and the window that held the keyboard and pointer takes them back.
#pragma once

#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <functional>
#include <vector>

namespace quorex::x11 {

class WindowWatch {
 public:
  // `onClosed` may delete the watch.
  explicit WindowWatch(std::function<void()> onClosed);
  ~WindowWatch();
  WindowWatch(const WindowWatch&) = delete;
  WindowWatch& operator=(const WindowWatch&) = delete;

  // `window` must be shown. Stop watching a window before hiding it: hiding destroys it.
  void Add(Fl_Window& window, bool holdsInput);

 private:
  struct Watched {
    ::Window xid;
    bool holdsInput;
  };
  static int Handle(void* event, void* self);
  bool IsCloseRequest(const XClientMessageEvent& message) const;
  void Restore(const Watched& window);

  std::function<void()> onClosed_;
  Atom protocols_, deleteWindow_;
  std::vector<Watched> windows_;
};

}  // namespace quorex::x11
