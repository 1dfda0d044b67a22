// A helper of the end-to-end tests: builds the program's setup dialog on $DISPLAY and measures
// every caption with fl_measure at the size its widget has, against the room the widget gives
// it. Prints a line a control; exits 1 when one does not fit.
#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cstdio>

#include "setup/setup_controls.h"
#include "surface/x11/fltk_setup_window.h"

namespace {

class NoEvents final : public quorex::SetupWindowEvents {
 public:
  void optAction_Click(int16_t) override {}
  void cmdOK_Click() override {}
};

// A round button's text stands to the right of its mark, a font size wide with 2 pixels either
// side; boxes, frames and buttons keep 3 pixels and their edges clear.
int Room(Fl_Widget* widget) {
  if (dynamic_cast<Fl_Round_Button*>(widget)) return widget->w() - widget->labelsize() - 4;
  return widget->w() - Fl::box_dw(widget->box()) - 6;
}

bool Measure(Fl_Widget* widget) {
  auto* input = dynamic_cast<Fl_Input*>(widget);
  const char* text = input ? input->value() : widget->label();
  if (!text) return true;
  const int size = input ? input->textsize() : widget->labelsize();
  fl_font(input ? input->textfont() : widget->labelfont(), size);
  int w = 0, h = 0;
  fl_measure(text, w, h, 0);
  const bool frame = dynamic_cast<Fl_Group*>(widget) != nullptr;
  // A frame's caption stands on its top edge; every other caption must fit inside.
  const bool fits = w <= Room(widget) && (frame || h <= widget->h());
  std::printf("\"%s\" size %d: extent %d of %d px wide, %d of %d px high: %s\n", text, size, w,
              Room(widget), h, widget->h(), fits ? "fits" : "DOES NOT FIT");
  return fits;
}

bool MeasureAll(Fl_Group* group) {
  bool fits = true;
  for (int i = 0; i < group->children(); ++i) {
    Fl_Widget* child = group->child(i);
    fits = Measure(child) && fits;
    if (auto* inner = dynamic_cast<Fl_Group*>(child)) fits = MeasureAll(inner) && fits;
  }
  return fits;
}

struct Probe {
  quorex::x11::FltkSetupWindow* window;
  int status = 2;  // no dialog seen
};

}  // namespace

int main() {
  fl_open_display();
  std::printf("screen: %.0f DPI\n", quorex::x11::ScreenDpi());
  NoEvents events;
  quorex::x11::FltkSetupWindow window(quorex::SetupDialogDescription(), events);
  window.SetText(quorex::kLineCountBox, "1000");
  window.SetText(quorex::kLineWidthBox, "100");
  Probe probe{&window};
  Fl::add_timeout(0.5, [](void* data) {
    auto* seen = static_cast<Probe*>(data);
    if (Fl_Window* dialog = Fl::first_window()) seen->status = MeasureAll(dialog) ? 0 : 1;
    seen->window->Close();
  }, &probe);
  window.ShowModal();
  return probe.status;
}
