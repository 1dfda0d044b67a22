// Counts the frames of a display mode from outside, in the X server: its RECORD extension
// reports every request of the clients that connect after this one. The display mode ends
// each frame with one round trip (XSync, a GetInputFocus request), so round trips per second
// are frames per second; the drawing requests between them show that frames were drawn.
//   frame_counter WARMUP SECONDS
// prints "ready" once recording, then, WARMUP seconds later, counts for SECONDS seconds and
// prints "FRAMES_PER_SECOND DRAWING_REQUESTS_PER_FRAME".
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
  Clock::time_point from, to;
  long roundTrips = 0;
  long drawings = 0;
};

void Count(XPointer closure, XRecordInterceptData* data) {
  Tally& tally = *reinterpret_cast<Tally*>(closure);
  const Clock::time_point now = Clock::now();
  if (data->category == XRecordFromClient && data->data && now >= tally.from && now < tally.to) {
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
  const XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
  XSync(control, False);
  Tally tally;
  tally.from = Clock::now() + std::chrono::duration_cast<Clock::duration>(warmup);
  tally.to = tally.from + std::chrono::duration_cast<Clock::duration>(seconds);
  const auto closure = reinterpret_cast<XPointer>(&tally);
  if (!context || !XRecordEnableContextAsync(data, context, &Count, closure)) {
    std::fprintf(stderr, "frame_counter: cannot record\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  while (Clock::now() < tally.to) {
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
