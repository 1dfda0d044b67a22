// SIGTERM and SIGINT become a flag that the event loops turn into a close request; a program
// that has not ended 0.7 seconds later ends by the signal, wherever it waits. The backstop's
// timer signals on a real-time signal of its own, so SIGALRM keeps its usual meaning.
#pragma once

namespace quorex::posix {

void CatchCloseSignals();
bool CloseSignalled();

// For a program with nothing to restore: after a close signal the process ends with status 0
// at the latest this many milliseconds later, should a long frame keep it from ending itself.
void EndSoonAfterCloseSignal(int milliseconds);

// A file to remove should a signal end the program before KeepIfEndedBySignal: a save's new
// file while it has a name of its own. One at a time; the path is copied.
void RemoveIfEndedBySignal(const char* path);
void KeepIfEndedBySignal();

// The signal the backstop's timer raises (0 before CatchCloseSignals or without a timer).
int BackstopSignal();

}  // namespace quorex::posix
