/*
 * Replaces FLTK's handling of incremental (INCR) selection replies with a bounded reader.
 * ReadLargePastesSafely installs OnXEvent as a system handler. For each SelectionNotify aimed at
 * one of the program's windows whose property is of type INCR, the handler deletes the property to
 * start the transfer. It then alternates WaitForNextPiece and TakePiece until an empty piece, an
 * error or the shared deadline, and pastes the collected text into the focused widget. keptBytes
 * caps both each read and the total kept.
 */
#include "surface/x11/fltk_selection.h"

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/x.H>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace quorex::x11 {
namespace {

using Deadline = std::chrono::steady_clock::time_point;

// However slow the owner, the dialog answers again after this.
constexpr auto kLongestTransfer = std::chrono::seconds(5);

size_t keptBytes = 0;  // the limit given to ReadLargePastesSafely

// Predicate for XCheckIfEvent: it matches only a new value of the reply's property on the
// requesting window, so deletions and other properties stay in the queue.
Bool IsNextPiece(Display*, XEvent* event, XPointer arg) {
  const auto* selection = reinterpret_cast<const XSelectionEvent*>(arg);
  return event->type == PropertyNotify && event->xproperty.window == selection->requestor &&
         event->xproperty.atom == selection->property &&
         event->xproperty.state == PropertyNewValue;
}

// Returns false once the deadline passes; between checks it waits in poll on the display
// connection for at most 100 ms, so it wakes on new data and rechecks the clock.
bool WaitForNextPiece(const XSelectionEvent& selection, Deadline deadline) {
  XEvent event;
  while (!XCheckIfEvent(fl_display, &event, IsNextPiece,
                        reinterpret_cast<XPointer>(const_cast<XSelectionEvent*>(&selection)))) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd connection{ConnectionNumber(fl_display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
  }
  return true;
}

// Reads and deletes one piece, which asks the owner for the next; keeps what fits in `text`.
// Returns false on the empty piece that ends the transfer, or on an error.
bool TakePiece(const XSelectionEvent& selection, std::string& text) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Never asks for more than the limit: a piece of any size costs bounded memory.
  const long longest = static_cast<long>(keptBytes / 4 + 1);
  // The length counts 32-bit units: with keptBytes 100, longest is 26, so at most 104 bytes come
  // back per piece.
  if (XGetWindowProperty(fl_display, selection.requestor, selection.property, 0, longest, True,
                         AnyPropertyType, &type, &format, &count, &after, &data) != Success) {
    return false;
  }
  // Delete=True removes the property only when all of it was read, so a larger piece is dropped
  // here; the deletion still asks the owner for the next one.
  if (after > 0) XDeleteProperty(fl_display, selection.requestor, selection.property);
  if (data && format == 8 && text.size() < keptBytes) {
    text.append(reinterpret_cast<const char*>(data),
                std::min<size_t>(count, keptBytes - text.size()));
  }
  if (data) XFree(data);
  return count > 0 || after > 0;
}

std::string ReadIncrementally(const XSelectionEvent& selection) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(fl_display, selection.requestor, &attributes);
  // Keeps the window's existing mask and adds property changes, so each new piece arrives as
  // PropertyNotify.
  XSelectInput(fl_display, selection.requestor, attributes.your_event_mask | PropertyChangeMask);
  XDeleteProperty(fl_display, selection.requestor, selection.property);  // starts the transfer
  XFlush(fl_display);
  std::string text;
  const Deadline deadline = std::chrono::steady_clock::now() + kLongestTransfer;
  while (WaitForNextPiece(selection, deadline) && TakePiece(selection, text)) {
  }
  // Clears any piece left after a timeout or an error.
  XDeleteProperty(fl_display, selection.requestor, selection.property);
  return text;
}

bool IsIncremental(const XSelectionEvent& selection) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(fl_display, selection.requestor, selection.property, 0, 0, False,
                     AnyPropertyType, &type, &format, &count, &after, &data);
  if (data) XFree(data);
  // A read of zero length returns only the property's type.
  return type != None && type == XInternAtom(fl_display, "INCR", False);
}

int OnXEvent(void* native, void*) {
  const XEvent& event = *static_cast<const XEvent*>(native);
  if (event.type != SelectionNotify) return 0;
  const XSelectionEvent& selection = event.xselection;
  if (selection.property == None || !fl_find(selection.requestor)) return 0;
  if (!IsIncremental(selection)) return 0;  // one property: FLTK reads it whole and safely

  std::string text = ReadIncrementally(selection);
  Fl_Widget* target = Fl::focus();
  if (target && !text.empty()) {
    // The event globals are saved and put back, so the paste leaves FLTK's current event as it
    // found it.
    char* const oldText = Fl::e_text;
    const int oldLength = Fl::e_length, oldEvent = Fl::e_number;
    Fl::e_text = text.data();
    Fl::e_length = static_cast<int>(text.size());
    Fl::e_clipboard_type = Fl::clipboard_plain_text;
    target->handle(Fl::e_number = FL_PASTE);
    Fl::e_text = oldText;  // the text dies here
    Fl::e_length = oldLength;
    Fl::e_number = oldEvent;
  }
  // Consumes the reply even when nothing was pasted, so FLTK never reads the INCR property itself.
  return 1;
}

}  // namespace

void ReadLargePastesSafely(size_t limit) {
  // The handler is added on the first call, while keptBytes is still zero; later calls can only
  // raise the limit.
  if (keptBytes == 0) Fl::add_system_handler(OnXEvent, nullptr);
  keptBytes = std::max(keptBytes, limit);
}

}  // namespace quorex::x11
