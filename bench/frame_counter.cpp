// Counts the frames of a display mode from outside, in the X server: its RECORD extension
// reports every request of the clients that connect after this one. The display mode ends
// each frame with one round trip (XSync, a GetInputFocus request), so round trips per second
// are frames per second; the drawing requests between them show that frames were drawn.
//   frame_counter WARMUP SECONDS
// prints "ready" once recording, then counts for SECONDS seconds of the server's clock from
// WARMUP seconds on, and prints "FRAMES_PER_SECOND DRAWING_REQUESTS_PER_FRAME". The server's
// own time stamps place the requests, so that a counter that falls behind still counts right.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

struct Tally {
  unsigned long warmupMs = 0, spanMs = 0;
  bool started = false;
  Time from = 0, to = 0;  // in the server's milliseconds
  Time latest = 0;
  long roundTrips = 0;
  long drawings = 0;
};

void Count(XPointer closure, XRecordInterceptData* data) {
  Tally& tally = *reinterpret_cast<Tally*>(closure);
  if (!tally.started) {  // the first datum, the start of data, sets the clock
    tally.started = true;
    tally.from = data->server_time + tally.warmupMs;
    tally.to = tally.from + tally.spanMs;
  }
  tally.latest = data->server_time;
  const bool inSpan = data->server_time >= tally.from && data->server_time < tally.to;
  if (data->category == XRecordFromClient && data->data && inSpan) {
    const unsigned opcode = data->data[0];
    if (opcode == X_GetInputFocus) ++tally.roundTrips;
    if (opcode >= X_PolyPoint && opcode <= X_PolyFillArc) ++tally.drawings;
  }
  XRecordFreeData(data);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s WARMUP SECONDS\n", argv[0]);
    return 2;
  }
  const std::chrono::duration<double> warmup(std::atof(argv[1]));
  const std::chrono::duration<double> seconds(std::atof(argv[2]));
  Display* control = XOpenDisplay(nullptr);
  Display* data = XOpenDisplay(nullptr);
  int major = 0, minor = 0;
  if (!control || !data || !XRecordQueryVersion(control, &major, &minor)) {
    std::fprintf(stderr, "frame_counter: no X display with the RECORD extension\n");
    return 1;
  }
  XRecordRange* range = XRecordAllocRange();
  range->core_requests.first = X_GetInputFocus;
  range->core_requests.last = X_PolyFillArc;
  XRecordClientSpec clients = XRecordFutureClients;
  const XRecordContext context =
      XRecordCreateContext(control, XRecordFromClientTime, &clients, 1, &range, 1);
  XSync(control, False);
  Tally tally;
  tally.warmupMs = static_cast<unsigned long>(warmup.count() * 1000);
  tally.spanMs = static_cast<unsigned long>(seconds.count() * 1000);
  // Without requests to time (a show that waits long) the wall clock ends the count.
  const Clock::time_point latestEnd =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(warmup + seconds) +
      std::chrono::seconds(10);
  const auto closure = reinterpret_cast<XPointer>(&tally);
  if (!context || !XRecordEnableContextAsync(data, context, &Count, closure)) {
    std::fprintf(stderr, "frame_counter: cannot record\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  while (!(tally.started && tally.latest >= tally.to) && Clock::now() < latestEnd) {
    pollfd input{ConnectionNumber(data), POLLIN, 0};
    poll(&input, 1, 20);
    XRecordProcessReplies(data);
  }
  XRecordDisableContext(control, context);
  XRecordFreeContext(control, context);
  XFree(range);
  XCloseDisplay(control);
  const double perSecond = static_cast<double>(tally.roundTrips) / seconds.count();
  const double perFrame = tally.roundTrips ? static_cast<double>(tally.drawings) /
                                                 static_cast<double>(tally.roundTrips)
                                           : 0.0;
  std::printf("%.1f %.1f\n", perSecond, perFrame);
  return 0;
}
