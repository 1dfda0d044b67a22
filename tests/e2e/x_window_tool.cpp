// A second X client for the end-to-end tests: does to another client's window what a hostile
// or careless program on the same desk could do.
//   x_window_tool destroy|unmap WINDOW-ID
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "destroy") != 0 && std::strcmp(argv[1], "unmap") != 0)) {
    std::fprintf(stderr, "usage: %s destroy|unmap WINDOW-ID\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  const auto window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
  if (std::strcmp(argv[1], "destroy") == 0) {
    XDestroyWindow(display, window);
  } else {
    XUnmapWindow(display, window);
  }
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
