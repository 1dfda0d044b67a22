/*
 * Builds the setup dialog as a popup window of real Windows controls from a DialogDescription
 * whose positions and sizes are in twips, converted to pixels at the screen's horizontal DPI. The
 * constructor registers the class, reads the DPI, sizes the frame so its client area matches the
 * description, routes messages to the instance through GWLP_USERDATA, then creates the font and
 * the controls in tab order. ShowModal runs its own loop through IsDialogMessageA, so Tab and the
 * arrow keys move between controls; the loop ends once hwnd_ is null, which Close and WM_DESTROY
 * both set. Clicks reach the events object: the command button as cmdOK_Click, an option button as
 * optAction_Click with its index.
 */
#include "surface/win32/win32_setup_window.h"

#include <string_view>

#include "surface/win32/win32_dialog_font.h"
#include "surface/win32/win32_window_class.h"

namespace quorex::win32 {
namespace {

constexpr char kClassName[] = "QuorexSetup";
// Control ids start above IDOK and IDCANCEL, so Enter and Esc, which the dialog manager turns
// into those two, press nothing.
constexpr int kFirstControlId = 100;
// Below kFirstControlId, so it never meets a numbered id; the command button gets it wherever it
// falls in tab order.
constexpr int kOkId = 99;

constexpr DWORD kFrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
constexpr DWORD kFrameExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

}  // namespace

Win32SetupWindow::Win32SetupWindow(const DialogDescription& description,
                                   SetupWindowEvents& events, HWND owner)
    : events_(events), owner_(owner) {
  // A system colour index plus one stands for that colour's brush.
  RegisterWindowClass(kClassName, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  HDC screen = GetDC(nullptr);
  dpi_ = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  // Zero or less from the screen would make every conversion wrong; 96 is taken instead.
  if (dpi_ <= 0) dpi_ = 96;

  // At 96 DPI a client width of 4800 twips becomes MulDiv(4800, 96, 1440) = 320 pixels.
  RECT frame{0, 0, ToPixels(description.clientWidth), ToPixels(description.clientHeight)};
  AdjustWindowRectEx(&frame, kFrameStyle, FALSE, kFrameExStyle);
  const std::string caption(description.caption);
  hwnd_ = CreateWindowExA(kFrameExStyle, kClassName, caption.c_str(), kFrameStyle, 0, 0,
                          frame.right - frame.left, frame.bottom - frame.top, owner_, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
  // The instance pointer is stored before the procedure is replaced, so the first message
  // Procedure gets already finds it; messages sent during CreateWindowExA never reach Handle.
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));

  // The font must exist before the controls, each of which is given it as it is made.
  font_ = CreateDialogFont(description, dpi_);
  CreateControls(description);
}

Win32SetupWindow::~Win32SetupWindow() {
  Close();
  if (font_) DeleteObject(font_);
}

// Controls are created in tab order, which is the order the dialog manager's Tab key follows.
void Win32SetupWindow::CreateControls(const DialogDescription& description) {
  std::vector<const ControlDescription*> byTab(description.controls.size());
  for (const auto& control : description.controls) {
    // Each tabIndex must lie in 0..count-1; at() throws for one outside.
    byTab.at(static_cast<size_t>(control.tabIndex)) = &control;
  }
  std::map<std::string_view, POINT> origins;  // frames' positions, for their children
  for (const auto& control : description.controls) {
    // Children are placed relative to their frame, so frames' positions are gathered first.
    if (control.kind == ControlKind::Frame) origins[control.name] = {control.left, control.top};
  }
  // Six option slots, indexed by each option's index; an index of 6 or more makes at() throw
  // below.
  options_.assign(6, nullptr);
  int id = kFirstControlId;
  bool firstOption = true;
  for (const ControlDescription* control : byTab) {
    // A parent that names no frame gets {0, 0} from operator[].
    const POINT origin = control->parent.empty() ? POINT{0, 0} : origins[control->parent];
    const char* windowClass = "BUTTON";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    switch (control->kind) {
      case ControlKind::Frame: style |= BS_GROUPBOX | WS_GROUP; break;
      case ControlKind::OptionButton:
        style |= BS_AUTORADIOBUTTON;
        // Only the first option starts a group and takes Tab; the later ones join its group, so
        // the arrow keys move among them until the next control with WS_GROUP.
        if (firstOption) style |= WS_GROUP | WS_TABSTOP;
        firstOption = false;
        break;
      // WS_GROUP on labels, boxes and buttons closes the option group before them.
      case ControlKind::Label: windowClass = "STATIC"; style |= SS_LEFT | WS_GROUP; break;
      case ControlKind::TextBox:
        windowClass = "EDIT";
        style |= ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP;
        exStyle = WS_EX_CLIENTEDGE;
        break;
      case ControlKind::CommandButton: style |= BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP; break;
    }
    // Numbered ids go from 100 up in tab order, skipping the command button.
    const int controlId = control->kind == ControlKind::CommandButton ? kOkId : id++;
    const std::string caption(control->caption);
    HWND child = CreateWindowExA(
        exStyle, windowClass, caption.c_str(), style, ToPixels(origin.x + control->left),
        ToPixels(origin.y + control->top), ToPixels(control->width), ToPixels(control->height),
        hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
        GetModuleHandleA(nullptr), nullptr);
    // FALSE: no redraw, since the dialog is not shown yet.
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (control->kind == ControlKind::TextBox) {
      // A longer paste is cut there, as in the Linux dialog.
      SendMessageA(child, EM_SETLIMITTEXT, kTextBoxLimit, 0);
      textBoxes_[std::string(control->name)] = child;
    }
    if (control->kind == ControlKind::OptionButton) {
      options_.at(static_cast<size_t>(control->index)) = child;
    }
    if (control->kind == ControlKind::CommandButton) okButton_ = child;
  }
}

double Win32SetupWindow::ScreenWidth() const { return ToTwips(GetSystemMetrics(SM_CXSCREEN)); }
double Win32SetupWindow::ScreenHeight() const { return ToTwips(GetSystemMetrics(SM_CYSCREEN)); }

double Win32SetupWindow::OuterWidth() const {
  RECT outer{};
  GetWindowRect(hwnd_, &outer);
  return ToTwips(outer.right - outer.left);
}

double Win32SetupWindow::OuterHeight() const {
  RECT outer{};
  GetWindowRect(hwnd_, &outer);
  return ToTwips(outer.bottom - outer.top);
}

void Win32SetupWindow::Move(int32_t left, int32_t top) {
  SetWindowPos(hwnd_, nullptr, ToPixels(left), ToPixels(top), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string Win32SetupWindow::Text(std::string_view textBox) const {
  const auto found = textBoxes_.find(textBox);
  if (found == textBoxes_.end()) return {};
  const int length = GetWindowTextLengthA(found->second);
  // One extra byte for the terminator GetWindowTextA writes.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(found->second, text.data(), length + 1);
  // The text may be shorter than the length first reported; zero or a failure gives an empty
  // string.
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

void Win32SetupWindow::SetText(std::string_view textBox, const std::string& text) {
  const auto found = textBoxes_.find(textBox);
  // The box holds no more than its limit; a longer text would also cost the control time that
  // grows with the square of its length.
  if (found != textBoxes_.end()) {
    SetWindowTextA(found->second, text.substr(0, kTextBoxLimit).c_str());
  }
}

void Win32SetupWindow::CheckOption(int16_t index) {
  for (size_t i = 0; i < options_.size(); ++i) {
    // Every slot is set, so an index outside 0..5 leaves all options unchecked.
    SendMessageA(options_[i], BM_SETCHECK, static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED,
                 0);
  }
}

// Modal to its owner as well: the owner takes no input until the dialog has closed.
void Win32SetupWindow::ShowModal() {
  // The owner takes no input while the dialog is shown; Close and WM_DESTROY enable it again.
  if (owner_) EnableWindow(owner_, FALSE);
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  SetFocus(okButton_);
  MSG message;
  // hwnd_ is tested before waiting, so a close during dispatch ends the loop; GetMessageA's 0 for
  // WM_QUIT and -1 on failure end it too.
  while (hwnd_ && GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Checked again, since the message just fetched may follow a close.
    if (hwnd_ && IsDialogMessageA(hwnd_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void Win32SetupWindow::Close() {
  if (!hwnd_) return;
  HWND closing = hwnd_;
  // Cleared before DestroyWindow, so the WM_DESTROY it sends fails Procedure's check and goes to
  // DefWindowProcA instead of running ReleaseOwner again.
  hwnd_ = nullptr;
  // The owner is enabled before the dialog goes, so that the system activates the owner.
  ReleaseOwner();
  DestroyWindow(closing);
}

void Win32SetupWindow::ReleaseOwner() {
  if (owner_) EnableWindow(owner_, TRUE);
  owner_ = nullptr;
}

LRESULT CALLBACK Win32SetupWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  auto* window = reinterpret_cast<Win32SetupWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!window || window->hwnd_ != hwnd) return DefWindowProcA(hwnd, message, wParam, lParam);
  return window->Handle(hwnd, message, wParam, lParam);
}

LRESULT Win32SetupWindow::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Only clicks count; other notifications, such as a text box's edits, are ignored.
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      if (id == kOkId) {
        events_.cmdOK_Click();
      } else {
        for (size_t i = 0; i < options_.size(); ++i) {
          // lParam is the control's handle; a zero lParam never matches a slot that is still null.
          if (reinterpret_cast<HWND>(lParam) == options_[i] && lParam != 0) {
            events_.optAction_Click(static_cast<int16_t>(i));
          }
        }
      }
      return 0;  // IDOK and IDCANCEL (Enter, Esc) do nothing
    }
    case WM_CLOSE:
      Close();  // the title bar's close box: nothing is written
      return 0;
    case WM_DESTROY:
      // Destroyed from outside, with its owner: the modal show ends as after a close.
      hwnd_ = nullptr;
      ReleaseOwner();
      // A thread message that wakes ShowModal's GetMessageA, so its loop sees hwnd_ cleared and
      // ends.
      PostMessageA(nullptr, WM_NULL, 0, 0);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace quorex::win32
