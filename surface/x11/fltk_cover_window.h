// Black, borderless, override-redirect covers over the monitors besides the primary, for the life
// of one show. Nothing is drawn on them and they have no handlers: FLTK hands every event on the
// program's windows to the window holding the grab, the saver window, in that window's own
// coordinates, so a click, a key or a move on a cover reaches the saver window's handlers.
// The covers also watch the saver window and themselves against other X clients.
#pragma once

#include <FL/Fl_Window.H>

#include <memory>
#include <vector>

#include "surface/x11/fltk_window_watch.h"
#include "surface/monitors.h"
#include "surface/saver_window.h"

namespace quorex::x11 {

class FltkCovers {
 public:
  FltkCovers(std::vector<Monitor> monitors, SaverWindowEvents& events);
  ~FltkCovers();
  FltkCovers(const FltkCovers&) = delete;
  FltkCovers& operator=(const FltkCovers&) = delete;

  // `saver` is shown and holds the keyboard and pointer.
  void Show(Fl_Window& saver);
  // Before the saver window is hidden; closing twice does nothing.
  void Close();
  void SetPointerVisible(bool visible);

 private:
  std::vector<Monitor> monitors_;
  SaverWindowEvents& events_;
  std::vector<Fl_Window*> covers_;
  std::unique_ptr<WindowWatch> watch_;
};

}  // namespace quorex::x11
