// A second X client for the end-to-end tests: does to the program's windows what another program
// on the same desk could do, stands in for the desktop, and reads the X screen saver's state.
//   x_window_tool destroy|unmap WINDOW-ID   destroys or unmaps another client's window
//   x_window_tool close WINDOW-ID           asks it to close, as a window manager's close button
//   x_window_tool white X Y W H             a white window there until killed
//   x_window_tool saver-state               "on", "off" or "disabled", then the idle time in ms
//   x_window_tool pointer                   "hidden" or "shown": whether the pointer shows a pixel
//   x_window_tool free-colors               how many of 256 new colours another program could
//                                           still allocate in the default colour map now
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/scrnsaver.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s destroy|unmap|close WINDOW-ID | white X Y W H | saver-state | "
               "pointer | free-colors\n",
               program);
  return 2;
}

void AskToClose(Display* display, Window window) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &message);
}

int OnWindow(Display* display, const char* action, const char* id) {
  const auto window = static_cast<Window>(std::strtoul(id, nullptr, 0));
  if (std::strcmp(action, "destroy") == 0) {
    XDestroyWindow(display, window);
  } else if (std::strcmp(action, "unmap") == 0) {
    XUnmapWindow(display, window);
  } else {
    AskToClose(display, window);
  }
  XSync(display, False);
  return 0;
}

// Override-redirect, so that it stands exactly where asked with or without a window manager.
int White(Display* display, char** geometry) {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
  const Window window = XCreateWindow(
      display, DefaultRootWindow(display), std::atoi(geometry[0]), std::atoi(geometry[1]),
      static_cast<unsigned>(std::atoi(geometry[2])), static_cast<unsigned>(std::atoi(geometry[3])),
      0, CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
      &attributes);
  XStoreName(display, window, "Desktop");
  XMapWindow(display, window);
  XSync(display, False);
  for (;;) pause();
}

int SaverState(Display* display) {
  int event = 0, error = 0;
  if (!XScreenSaverQueryExtension(display, &event, &error)) return 1;
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  XScreenSaverQueryInfo(display, DefaultRootWindow(display), info);
  const char* state = info->state == ScreenSaverOn ? "on"
                      : info->state == ScreenSaverOff ? "off" : "disabled";
  std::printf("%s %lu\n", state, info->idle);
  XFree(info);
  return 0;
}

// The cursor the server shows now, wherever the pointer is and whoever set it.
int Pointer(Display* display) {
  int event = 0, error = 0;
  if (!XFixesQueryExtension(display, &event, &error)) return 1;
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) return 1;
  bool shown = false;
  for (int i = 0; i < image->width * image->height; ++i) shown |= (image->pixels[i] >> 24) != 0;
  std::printf("%s\n", shown ? "shown" : "hidden");
  XFree(image);
  return 0;
}

// Colours no program is likely to hold already (odd components, off any even grid), so that
// each one needs a cell of its own on a colour-mapped screen; given back before the count.
int FreeColors(Display* display) {
  const Colormap map = DefaultColormap(display, DefaultScreen(display));
  unsigned long pixels[256];
  int allocated = 0;
  for (int i = 0; i < 256; ++i) {
    XColor color{};
    color.red = static_cast<unsigned short>((13 + 30 * (i % 8)) * 257);
    color.green = static_cast<unsigned short>((7 + 30 * ((i / 8) % 8)) * 257);
    color.blue = static_cast<unsigned short>((11 + 60 * (i / 64)) * 257);
    color.flags = DoRed | DoGreen | DoBlue;
    if (XAllocColor(display, map, &color)) pixels[allocated++] = color.pixel;
  }
  if (allocated > 0) XFreeColors(display, map, pixels, allocated, 0);
  XSync(display, False);
  std::printf("%d\n", allocated);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool onWindow = argc == 3 && (std::strcmp(argv[1], "destroy") == 0 ||
                                      std::strcmp(argv[1], "unmap") == 0 ||
                                      std::strcmp(argv[1], "close") == 0);
  const bool white = argc == 6 && std::strcmp(argv[1], "white") == 0;
  const bool state = argc == 2 && std::strcmp(argv[1], "saver-state") == 0;
  const bool pointer = argc == 2 && std::strcmp(argv[1], "pointer") == 0;
  const bool colors = argc == 2 && std::strcmp(argv[1], "free-colors") == 0;
  if (!onWindow && !white && !state && !pointer && !colors) return Usage(argv[0]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  const int result = onWindow ? OnWindow(display, argv[1], argv[2])
                     : white    ? White(display, argv + 2)
                     : state    ? SaverState(display)
                     : colors   ? FreeColors(display)
                                : Pointer(display);
  XCloseDisplay(display);
  return result;
}
