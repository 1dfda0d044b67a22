#include "surface/posix/close_signals.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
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
bool caught = false;
timer_t backstop{};
bool haveBackstop = false;
int backstopSignal = 0;
char backstopMark;  // the backstop's expiry carries this address: no other sender can

char leftover[PATH_MAX];
std::atomic<bool> haveLeftover{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

void RemoveLeftover() {
  if (haveLeftover.load()) unlink(leftover);
}

// The signal's default action, once the handler has returned.
void EndBy(int signal) {
  RemoveLeftover();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

void EndByCloseSignal(int signal) {
  if (endWithStatusZero) {
    RemoveLeftover();
    _exit(0);
  }
  EndBy(signal);
}

void OnBackstop(int signal, siginfo_t* info, void*) {
  if (info && info->si_code == SI_TIMER && info->si_value.sival_ptr == &backstopMark) {
    EndByCloseSignal(lastSignal);
  } else {
    EndBy(signal);  // another program's: what it would do to any program
  }
}

void OnSignal(int signal) {
  if (closeSignalled) EndByCloseSignal(signal);  // asked twice: at once
  closeSignalled = 1;
  lastSignal = signal;
  if (haveBackstop) {
    itimerspec when{};
    when.it_value.tv_sec = graceMilliseconds / 1000;
    when.it_value.tv_nsec = static_cast<long>(graceMilliseconds % 1000) * 1'000'000;
    timer_settime(backstop, 0, &when, nullptr);
  }
}

// The highest real-time signal nothing in the program handles yet.
int FreeRealTimeSignal() {
  for (int signal = SIGRTMAX; signal >= SIGRTMIN; --signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
        current.sa_handler == SIG_DFL) {
      return signal;
    }
  }
  return 0;
}

}  // namespace

void CatchCloseSignals() {
  if (caught) return;
  caught = true;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  backstopSignal = FreeRealTimeSignal();
  if (backstopSignal != 0) {
    action.sa_flags = SA_SIGINFO;
    action.sa_sigaction = &OnBackstop;
    sigaction(backstopSignal, &action, nullptr);
    sigevent expiry{};
    expiry.sigev_notify = SIGEV_SIGNAL;
    expiry.sigev_signo = backstopSignal;
    expiry.sigev_value.sival_ptr = &backstopMark;
    haveBackstop = timer_create(CLOCK_MONOTONIC, &expiry, &backstop) == 0;
  }
  action = {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = &OnSignal;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool CloseSignalled() { return closeSignalled != 0; }

void EndSoonAfterCloseSignal(int milliseconds) {
  graceMilliseconds = milliseconds;
  endWithStatusZero = 1;
}

void RemoveIfEndedBySignal(const char* path) {
  haveLeftover = false;
  const size_t length = std::strlen(path);
  if (length >= sizeof leftover) return;
  std::memcpy(leftover, path, length + 1);
  haveLeftover = true;
}

void KeepIfEndedBySignal() { haveLeftover = false; }

int BackstopSignal() { return haveBackstop ? backstopSignal : 0; }

}  // namespace quorex::posix
