// A helper of the end-to-end tests that builds the program's setup dialog on $DISPLAY:
//   quorex_dialog_probe [fit]    measures every caption with fl_measure at the size its widget
//                                has, against the room the widget gives it; prints a line a
//                                control and exits 1 when one does not fit
//   quorex_dialog_probe positions
//                                prints "NAME X Y" a control, the centre of its widget in pixels
//                                of the dialog's client area ("optAction(3)" for a control of
//                                an array), so that tests click where the dialog really is
#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// Every widget below GROUP, each before its children: the order the dialog creates them in.
void Flatten(Fl_Group* group, std::vector<Fl_Widget*>& widgets) {
  for (int i = 0; i < group->children(); ++i) {
    widgets.push_back(group->child(i));
    if (auto* inner = dynamic_cast<Fl_Group*>(group->child(i))) Flatten(inner, widgets);
  }
}

// The dialog creates its widgets in tab order; each widget is matched to its row of the table
// by that order and checked by its caption. Exits 1 when a widget does not match its row.
bool PrintPositions(Fl_Group* dialog) {
  std::vector<const quorex::ControlDescription*> rows;
  for (const auto& control : quorex::SetupDialogDescription().controls) rows.push_back(&control);
  std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->tabIndex < b->tabIndex; });
  std::vector<Fl_Widget*> widgets;
  Flatten(dialog, widgets);
  if (widgets.size() != rows.size()) return false;
  for (size_t i = 0; i < rows.size(); ++i) {
    auto* input = dynamic_cast<Fl_Input*>(widgets[i]);
    const char* shown = input ? input->value() : widgets[i]->label();
    if (rows[i]->caption != std::string_view(shown ? shown : "")) return false;
    std::string name(rows[i]->name);
    if (rows[i]->index >= 0) name += "(" + std::to_string(rows[i]->index) + ")";
    std::printf("%s %d %d\n", name.c_str(), widgets[i]->x() + widgets[i]->w() / 2,
                widgets[i]->y() + widgets[i]->h() / 2);
  }
  return true;
}

struct Probe {
  quorex::x11::FltkSetupWindow* window;
  bool (*look)(Fl_Group* dialog);
  int status = 2;  // no dialog seen
};

}  // namespace

int main(int argc, char** argv) {
  const bool positions = argc == 2 && std::strcmp(argv[1], "positions") == 0;
  if (argc > 2 || (argc == 2 && !positions && std::strcmp(argv[1], "fit") != 0)) {
    std::fprintf(stderr, "usage: quorex_dialog_probe [fit | positions]\n");
    return 2;
  }
  fl_open_display();
  NoEvents events;
  quorex::x11::FltkSetupWindow window(quorex::SetupDialogDescription(), events);
  Probe probe{&window, &PrintPositions};
  if (!positions) {
    std::printf("screen: %.0f DPI\n", quorex::x11::ScreenDpi());
    window.SetText(quorex::kLineCountBox, "1000");
    window.SetText(quorex::kLineWidthBox, "100");
    probe.look = &MeasureAll;
  }
  Fl::add_timeout(positions ? 0.1 : 0.5, [](void* data) {
    auto* seen = static_cast<Probe*>(data);
    if (Fl_Window* dialog = Fl::first_window()) seen->status = seen->look(dialog) ? 0 : 1;
    seen->window->Close();
  }, &probe);
  window.ShowModal();
  return probe.status;
}
