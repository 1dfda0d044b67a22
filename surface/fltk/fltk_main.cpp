// quorex: the Linux entry. Takes the same switches as the Windows program and, when the first
// argument starts with "-", the options of a screen-saver daemon's display mode.
#include <string_view>
#include <vector>

#include "app/program.h"
#include "surface/fltk/display_mode.h"
#include "surface/fltk/display_mode_options.h"
#include "surface/fltk/fltk_platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (quorex::fltk::IsDisplayModeCommandLine(arguments)) {
    return quorex::fltk::RunDisplayMode(arguments);
  }
  quorex::fltk::FltkPlatform platform(quorex::fltk::ArgumentText(argc, argv));
  quorex::RunProgram(platform.Get());
  return 0;
}
