// SIGTERM and SIGINT become a flag that the event loops turn into a close request; a program
// that has not ended 0.7 seconds later ends by the signal, wherever it waits.
#pragma once

namespace quorex::fltk {

void CatchCloseSignals();
bool CloseSignalled();

}  // namespace quorex::fltk
