// Black, borderless, top-most covers over the monitors besides the primary, for the life of one
// show. A cover never takes the focus and draws nothing; the input it receives goes to the saver
// window's own procedure, mouse positions in the saver window's client coordinates, so the saver
// window's handlers judge it by their usual rules. The pointer, hidden per thread, is hidden over
// the covers too. A cover another program hides comes back.
#pragma once

#include <windows.h>

#include <vector>

namespace quorex::win32 {

class Win32Covers {
 public:
  Win32Covers() = default;
  ~Win32Covers();
  Win32Covers(const Win32Covers&) = delete;
  Win32Covers& operator=(const Win32Covers&) = delete;

  // Opens a cover over every other monitor, behind the saver window, which is not yet shown.
  void Show(HWND saver);
  // Closing twice does nothing.
  void Close();

 private:
  std::vector<HWND> covers_;
};

}  // namespace quorex::win32
