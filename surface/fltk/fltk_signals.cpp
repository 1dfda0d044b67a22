/*
 * Turns SIGTERM and SIGINT into a flag read through CloseSignalled; once EndSoonAfterCloseSignal
 * has given a delay, each such signal also arms a one-shot timer whose SIGALRM ends the process
 * with status 0.
 */
#include "surface/fltk/fltk_signals.h"

#include <sys/time.h>
#include <unistd.h>

#include <csignal>

namespace quorex::fltk {
namespace {

volatile std::sig_atomic_t closeSignalled = 0;
volatile std::sig_atomic_t latestEndMilliseconds = 0;

void OnSignal(int) {
  closeSignalled = 1;
  // Zero means no delay was given, so only the flag is set; e.g. 700 gives 0 seconds and 700000
  // microseconds.
  if (latestEndMilliseconds > 0) {
    itimerval deadline{};
    deadline.it_value.tv_sec = latestEndMilliseconds / 1000;
    deadline.it_value.tv_usec = (latestEndMilliseconds % 1000) * 1000;
    setitimer(ITIMER_REAL, &deadline, nullptr);
  }
}

void OnDeadline(int) { _exit(0); }

void Catch(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchCloseSignals() {
  Catch(SIGTERM, &OnSignal);
  Catch(SIGINT, &OnSignal);
}

bool CloseSignalled() { return closeSignalled != 0; }

void EndSoonAfterCloseSignal(int milliseconds) {
  // The SIGALRM handler goes in before the delay, so no armed timer can fire into the default
  // action.
  Catch(SIGALRM, &OnDeadline);
  latestEndMilliseconds = milliseconds;
}

}  // namespace quorex::fltk
