// Guards the show's X windows against other X clients, any of which may destroy or unmap any
// window: one destroyed from outside is reported, to be closed like any close from outside
// (left to FLTK, tearing it down crashes); one unmapped from outside is mapped and raised again,
// and the window that held the keyboard and pointer takes them back.
#pragma once

#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <functional>
#include <vector>

namespace quorex::fltk {

class WindowWatch {
 public:
  // `onDestroyed` may delete the watch.
  explicit WindowWatch(std::function<void()> onDestroyed);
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
  void Restore(const Watched& window);

  std::function<void()> onDestroyed_;
  std::vector<Watched> windows_;
};

}  // namespace quorex::fltk
