// Pastes of large X selections, read in bounded pieces with a deadline.
#pragma once

#include <cstddef>

namespace quorex::x11 {

// Takes over the incremental (INCR) selection transfers that reach this program's windows, which
// FLTK 1.3 cannot survive: it takes the size the owner announces on trust, and owners such as
// xclip announce none, so it copies the data through a null buffer. Keeps at most `limit` bytes,
// gives up after a few seconds, and hands the text to the focused widget as a paste.
void ReadLargePastesSafely(size_t limit);

}  // namespace quorex::x11
