// quorex: the Linux entry. Takes the same switches as the Windows program and, when the first
// argument starts with "-", the options of a screen-saver daemon's display mode.
#include <string_view>
#include <vector>

#include "app/program.h"
#include "surface/x11/display_mode.h"
#include "surface/x11/display_mode_options.h"
#include "surface/x11/x11_platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (quorex::x11::IsDisplayModeCommandLine(arguments)) {
    return quorex::x11::RunDisplayMode(arguments);
  }
  quorex::x11::X11Platform platform(quorex::x11::ArgumentText(argc, argv));
  quorex::RunProgram(platform.Get());
  return 0;
}
