// SIGTERM and SIGINT become a flag that the event loops turn into a close request; a program
// that has not ended 0.7 seconds later ends by the signal, wherever it waits.
#pragma once

namespace quorex::posix {

void CatchCloseSignals();
bool CloseSignalled();

// For a program with nothing to restore: after a close signal the process ends with status 0
// at the latest this many milliseconds later, should a long frame keep it from ending itself.
void EndSoonAfterCloseSignal(int milliseconds);

}  // namespace quorex::posix
