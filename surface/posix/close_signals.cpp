#include "surface/posix/close_signals.h"

#include <unistd.h>

#include <csignal>
#include <ctime>

namespace quorex::posix {
namespace {

// The event loops turn the flag into a close within a pass; where the program waits anywhere
// else (for the X server, say), the backstop ends it this much later.
constexpr int kGraceMilliseconds = 700;

volatile std::sig_atomic_t closeSignalled = 0;
volatile std::sig_atomic_t lastSignal = SIGTERM;
volatile std::sig_atomic_t graceMilliseconds = kGraceMilliseconds;
volatile std::sig_atomic_t endWithStatusZero = 0;
timer_t backstop{};
bool haveBackstop = false;

void EndBySignal(int signal) {
  if (endWithStatusZero) _exit(0);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

void OnBackstop(int) { EndBySignal(lastSignal); }

void OnSignal(int signal) {
  if (closeSignalled) EndBySignal(signal);  // asked twice: at once
  closeSignalled = 1;
  lastSignal = signal;
  if (haveBackstop) {
    itimerspec when{};
    when.it_value.tv_sec = graceMilliseconds / 1000;
    when.it_value.tv_nsec = static_cast<long>(graceMilliseconds % 1000) * 1'000'000;
    timer_settime(backstop, 0, &when, nullptr);
  }
}

}  // namespace

void CatchCloseSignals() {
  struct sigaction action {};
  action.sa_handler = &OnBackstop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, nullptr);
  sigevent expiry{};
  expiry.sigev_notify = SIGEV_SIGNAL;
  expiry.sigev_signo = SIGALRM;
  haveBackstop = timer_create(CLOCK_MONOTONIC, &expiry, &backstop) == 0;

  action.sa_handler = &OnSignal;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool CloseSignalled() { return closeSignalled != 0; }

void EndSoonAfterCloseSignal(int milliseconds) {
  graceMilliseconds = milliseconds;
  endWithStatusZero = 1;
}

}  // namespace quorex::posix
