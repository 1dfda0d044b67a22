/*
 * Fakes the platform for tests: windows that log and record drawing, a dialog driven by a test's
 * user script, in-memory settings, scripted randomness, a settable clock and recorded system
 * calls. Every notable call is appended to one EventLog in order, so a test can compare the
 * sequence. TestWindowSystem::DoEvents stands in for the event loop: each yield may deliver
 * scripted input and a timer tick, and reaching maxYields delivers a close request. TestPlatform
 * ties the fakes into one platform and runs the program with given arguments.
 */
#include "surface/test/test_platform.h"

#include <cmath>
#include <sstream>

#include "app/program.h"

namespace quorex::test {
namespace {

// Uses default stream formatting: 0.5 gives "0.5", 2.0 gives "2", with at most six significant
// digits.
std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string Describe(const Monitor& monitor) {
  std::ostringstream out;
  // For example, "(1920, 0, 1280x1024)".
  out << '(' << monitor.left << ", " << monitor.top << ", " << monitor.width << 'x'
      << monitor.height << ')';
  return out.str();
}

// The program owns its window handles; these forward to windows the test keeps.
class SaverWindowHandle final : public SaverWindow {
 public:
  // The program destroys this handle, while the RecordingSurface it forwards to stays in
  // TestWindowSystem::saver for the test to inspect.
  explicit SaverWindowHandle(RecordingSurface& window) : w_(window) {}
  void Show() override { w_.Show(); }
  void SetBackgroundColor(int32_t color) override { w_.SetBackgroundColor(color); }
  int32_t GetBackgroundColor() const override { return w_.GetBackgroundColor(); }
  void SetForegroundColor(int32_t color) override { w_.SetForegroundColor(color); }
  void SetPenWidth(int16_t pixels) override { w_.SetPenWidth(pixels); }
  void SetScale(float x1, float y1, float x2, float y2) override { w_.SetScale(x1, y1, x2, y2); }
  void DrawLine(int16_t options, float x1, float y1, float x2, float y2, int32_t color) override {
    w_.DrawLine(options, x1, y1, x2, y2, color);
  }
  void DrawCircle(float x, float y, float radius) override { w_.DrawCircle(x, y, radius); }
  void SetTimerEnabled(bool enabled) override { w_.SetTimerEnabled(enabled); }
  void Destroy() override { w_.Destroy(); }

 private:
  RecordingSurface& w_;
};

class SetupWindowHandle final : public SetupWindow {
 public:
  // The dialog works the same way and stays in TestWindowSystem::dialog.
  explicit SetupWindowHandle(TestSetupWindow& window) : w_(window) {}
  double ScreenWidth() const override { return w_.ScreenWidth(); }
  double ScreenHeight() const override { return w_.ScreenHeight(); }
  double OuterWidth() const override { return w_.OuterWidth(); }
  double OuterHeight() const override { return w_.OuterHeight(); }
  void Move(int32_t left, int32_t top) override { w_.Move(left, top); }
  std::string Text(std::string_view box) const override { return w_.Text(box); }
  void SetText(std::string_view box, const std::string& text) override { w_.SetText(box, text); }
  void CheckOption(int16_t index) override { w_.CheckOption(index); }
  void ShowModal() override { w_.ShowModal(); }
  void Close() override { w_.Close(); }

 private:
  TestSetupWindow& w_;
};

}  // namespace

std::string SurfaceCall::ToString() const {
  // Only the recorded drawing calls have a text; any other op value gives "?".
  switch (op) {
    case Op::SetForegroundColor: return "SetForegroundColor(" + std::to_string(color) + ")";
    case Op::DrawLine:
      return "DrawLine(" + std::to_string(options) + ", " + Number(a) + ", " + Number(b) + ", " +
             Number(c) + ", " + Number(d) + ", " + std::to_string(color) + ")";
    case Op::DrawCircle:
      return "DrawCircle(" + Number(a) + ", " + Number(b) + ", " + Number(c) + ")";
  }
  return "?";
}

// --- RecordingSurface ---

RecordingSurface::RecordingSurface(EventLog& log, std::vector<Monitor> monitors, size_t primary)
    : log_(log),
      monitors_(std::move(monitors)),
      primary_(primary < monitors_.size() ? primary : 0) {
  // A primary index past the end falls back to 0, and an empty monitor list throws from at. The
  // logical mapping starts at the primary monitor's pixel size.
  mapping_.SetCanvasSize(monitors_.at(primary_).width, monitors_.at(primary_).height);
}

void RecordingSurface::Show() {
  visible = true;
  log_.Add("Show");
  // Covers are worked out once per surface, so a second Show logs "Show" but no covers.
  if (!covers.empty()) return;
  covers = MonitorsToCover(monitors_, primary_);
  for (const Monitor& cover : covers) log_.Add("Cover shown " + Describe(cover));
}

void RecordingSurface::CoverToLogical(size_t cover, int px, int py, float& x, float& y) const {
  const Monitor& primary = monitors_[primary_];
  // Converts a cover pixel to a desktop pixel relative to the primary, then to logical
  // coordinates. With the primary at (0, 0) and a cover at left 1920, px 10 maps from 1930.
  mapping_.ToLogical(covers.at(cover).left + px - primary.left,
                     covers.at(cover).top + py - primary.top, x, y);
}

void RecordingSurface::SetBackgroundColor(int32_t color) {
  background = color;
  log_.Add("SetBackgroundColor(" + std::to_string(color) + ")");
}

void RecordingSurface::SetPenWidth(int16_t pixels) {
  log_.Add("SetPenWidth(" + std::to_string(pixels) + ")");
}

void RecordingSurface::SetScale(float x1, float y1, float x2, float y2) {
  mapping_.SetScale(x1, y1, x2, y2);
  log_.Add("SetScale(" + Number(x1) + ", " + Number(y1) + ", " + Number(x2) + ", " + Number(y2) +
           ")");
}

void RecordingSurface::SetForegroundColor(int32_t color) {
  Record({SurfaceCall::Op::SetForegroundColor, 0, 0, 0, 0, 0, color});
}

void RecordingSurface::DrawLine(int16_t options, float x1, float y1, float x2, float y2,
                                int32_t color) {
  Record({SurfaceCall::Op::DrawLine, options, x1, y1, x2, y2, color});
}

void RecordingSurface::DrawCircle(float x, float y, float radius) {
  Record({SurfaceCall::Op::DrawCircle, 0, x, y, radius, 0, 0});
}

void RecordingSurface::Record(const SurfaceCall& call) {
  ++drawingCalls;
  // Drawing after Destroy is still counted and recorded, only flagged.
  if (destroyed) drawnAfterDestroy = true;
  // calls grows only when recordCalls is set, while observer sees every call either way.
  if (recordCalls) calls.push_back(call);
  if (observer) observer(call);
}

void RecordingSurface::SetTimerEnabled(bool enabled) {
  timerEnabled = enabled;
  log_.Add(std::string("SetTimerEnabled(") + (enabled ? "true" : "false") + ")");
}

void RecordingSurface::Destroy() {
  destroyed = true;
  // Stopping the timer ends the ticks from DoEvents, and closing the covers logs each one.
  timerEnabled = false;
  for (const Monitor& cover : covers) log_.Add("Cover closed " + Describe(cover));
  covers.clear();
  log_.Add("Destroy");
}

// --- TestSetupWindow ---

TestSetupWindow::TestSetupWindow(EventLog& log, SetupWindowEvents& events,
                                 std::function<void(TestSetupWindow&)>& user)
    : log_(log), events_(events), user_(user) {}

void TestSetupWindow::Move(int32_t newLeft, int32_t newTop) {
  left = newLeft;
  top = newTop;
}

std::string TestSetupWindow::Text(std::string_view textBox) const {
  const auto found = texts.find(textBox);
  // A box never set reads as empty.
  return found == texts.end() ? std::string() : found->second;
}

void TestSetupWindow::SetText(std::string_view textBox, const std::string& text) {
  texts[std::string(textBox)] = text;
}

void TestSetupWindow::CheckOption(int16_t index) { checkedOption = index; }

void TestSetupWindow::ShowModal() {
  log_.Add("Dialog shown");
  // user_ plays the person at the dialog, typing and clicking through Type, ClickOption and
  // ClickOK while ShowModal runs.
  if (user_) user_(*this);
  if (open) Close();  // the user closes it through its title bar
}

void TestSetupWindow::Close() {
  if (!open) return;
  open = false;
  log_.Add("Dialog closed");
}

void TestSetupWindow::Type(std::string_view textBox, const std::string& text) {
  // Input to a closed dialog is dropped.
  if (open) SetText(textBox, text);
}

void TestSetupWindow::ClickOption(int16_t index) {
  if (!open) return;
  // Unlike CheckOption from the program, a click also raises the option's event.
  CheckOption(index);
  events_.optAction_Click(index);
}

void TestSetupWindow::ClickOK() {
  if (open) events_.cmdOK_Click();
}

// --- TestWindowSystem ---

std::unique_ptr<SaverWindow> TestWindowSystem::CreateSaverWindow(SaverWindowEvents& events) {
  saverEvents_ = &events;
  // Each call replaces saver, and events are kept for Deliver and DoEvents.
  saver = std::make_unique<RecordingSurface>(log_, monitors, primaryMonitor);
  return std::make_unique<SaverWindowHandle>(*saver);
}

std::unique_ptr<SetupWindow> TestWindowSystem::CreateSetupWindow(const DialogDescription&,
                                                                 SetupWindowEvents& events) {
  ++dialogsCreated;
  dialog = std::make_unique<TestSetupWindow>(log_, events, user);
  dialog->screenWidth = screenWidth;
  dialog->screenHeight = screenHeight;
  dialog->outerWidth = dialogOuterWidth;
  dialog->outerHeight = dialogOuterHeight;
  return std::make_unique<SetupWindowHandle>(*dialog);
}

void TestWindowSystem::Deliver(const InputEvent& event) {
  // saver must already exist, so Deliver is only valid after CreateSaverWindow.
  if (saver->destroyed) return;  // a closed window raises no events
  if (event.cover >= 0) return DeliverFromCover(event);
  switch (event.kind) {
    case InputEvent::Kind::Click: log_.Add("Click"); saverEvents_->Form_Click(); break;
    // KeyDown always sends key code 65 with no shift. A MouseMove without a cover passes x and y
    // on as logical coordinates.
    case InputEvent::Kind::KeyDown: log_.Add("KeyDown"); saverEvents_->Form_KeyDown(65, 0); break;
    case InputEvent::Kind::MouseMove:
      log_.Add("MouseMove(" + Number(event.x) + ", " + Number(event.y) + ")");
      saverEvents_->Form_MouseMove(0, 0, event.x, event.y);
      break;
    case InputEvent::Kind::CloseRequest:
      log_.Add("CloseRequest");
      saverEvents_->Form_CloseRequested();
      break;
  }
}

// What the real platforms do: input on a cover goes to the saver window's handlers, a mouse
// position converted into the saver window's logical coordinates.
void TestWindowSystem::DeliverFromCover(const InputEvent& event) {
  const auto cover = static_cast<size_t>(event.cover);
  if (cover >= saver->covers.size()) return;  // no such cover open
  const std::string on = " on cover " + std::to_string(cover);
  switch (event.kind) {
    case InputEvent::Kind::Click: log_.Add("Click" + on); saverEvents_->Form_Click(); break;
    case InputEvent::Kind::KeyDown:
      log_.Add("KeyDown" + on);
      saverEvents_->Form_KeyDown(65, 0);
      break;
    case InputEvent::Kind::MouseMove: {
      float x = 0, y = 0;
      // Mouse coordinates are truncated to whole cover pixels before mapping.
      saver->CoverToLogical(cover, static_cast<int>(event.x), static_cast<int>(event.y), x, y);
      log_.Add("MouseMove" + on + "(" + Number(event.x) + ", " + Number(event.y) + ") at (" +
               Number(x) + ", " + Number(y) + ")");
      saverEvents_->Form_MouseMove(0, 0, x, y);
      break;
    }
    case InputEvent::Kind::CloseRequest:
      log_.Add("CloseRequest" + on);
      saverEvents_->Form_CloseRequested();
      break;
  }
}

void TestWindowSystem::DoEvents() {
  ++yields;
  log_.Add("DoEvents");
  // Within one yield the order is onYield, then the yield limit, then the events scripted for this
  // yield count, then one timer tick. The limit's close is delivered on every yield from maxYields
  // until the window is destroyed.
  if (onYield) onYield(yields);
  if (yields >= maxYields && !saver->destroyed) {
    yieldLimitHit = true;
    Deliver(InputEvent::Close());
  }
  const auto due = script_.find(yields);
  if (due != script_.end()) {
    for (const InputEvent& event : due->second) Deliver(event);
  }
  if (saver->timerEnabled && !saver->destroyed) {
    // Records whether the program's timer ran while its dialog was open.
    if (dialog && dialog->open) dialogOpenAtTick = true;
    log_.Add("Tick");
    saverEvents_->tmrExitNotify_Timer();
  }
}

void TestWindowSystem::RunUntilNoWindows() {
  log_.Add("Event loop");
  while (!saver->destroyed) DoEvents();
  log_.Add("No windows");
}

int32_t TestWindowSystem::MsgBox(const std::string& text, int32_t style,
                                 const std::string& caption) {
  log_.Add("MsgBox(" + text + ", " + std::to_string(style) + ", " + caption + ")");
  // Every message box is answered with 1.
  return 1;
}

// --- InMemorySettings ---

std::optional<std::string> InMemorySettings::Read(const std::string& application,
                                                  const std::string& section,
                                                  const std::string& key) {
  // Reads are logged whether or not the value is found.
  log_.Add("Read " + application + "/" + section + "/" + key);
  const auto found = values.find({application, section, key});
  if (found == values.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> InMemorySettings::Write(const std::string& application,
                                                   const std::string& section,
                                                   const std::vector<SettingText>& texts) {
  // A set failure stores none of the texts, which keeps the all-or-nothing rule of Write.
  if (failure) {
    log_.Add("Write failed: " + *failure);
    return failure;
  }
  for (const SettingText& setting : texts) {
    // writes counts texts, not calls. A key repeated in one write ends up with its last text.
    ++writes;
    log_.Add("Write " + application + "/" + section + "/" + setting.key + " = " + setting.text);
    values[{application, section, setting.key}] = setting.text;
  }
  return std::nullopt;
}

std::optional<std::string> InMemorySettings::Get(const std::string& key) const {
  // Looks up only under application "Quorex" and section "Options".
  const auto found = values.find({"Quorex", "Options", key});
  if (found == values.end()) return std::nullopt;
  return found->second;
}

// --- ScriptedRandom, SettableClock ---

float ScriptedRandom::Rnd() {
  ++draws;
  // Scripted numbers come first, then the generator. scriptRanOut marks that a non-empty script
  // was used up.
  if (next_ < script_.size()) return script_[next_++];
  if (!script_.empty()) scriptRanOut = true;
  return generator_.NextSingle();
}

void ScriptedRandom::Script(std::vector<float> numbers) {
  script_ = std::move(numbers);
  // A new script restarts from its first number.
  next_ = 0;
  scriptRanOut = false;
}

float SettableClock::Timer() {
  ++reads;
  const float reading = now;
  // Each read returns the time and then advances it by step, wrapping at 86400 seconds: 86399.5
  // with a step of 1 reads 0.5 next.
  if (step != 0) now = std::fmod(now + step, 86400.0f);
  return reading;
}

// --- RecordedSystemCalls ---

int32_t RecordedSystemCalls::SystemParametersInfoA(uint32_t action, uint32_t param, void* pvParam,
                                                   uint32_t winIni) {
  log_.Add("SystemParametersInfoA(" + std::to_string(action) + ", " + std::to_string(param) +
           ", " + (pvParam ? "ptr" : "0") + ", " + std::to_string(winIni) + ")");
  // Only the screen-saver-active action changes state, and every call returns 1.
  if (action == kScreenSaveActive) screenSaverActive = param != 0;
  return 1;
}

int32_t RecordedSystemCalls::ShowCursor(int32_t show) {
  // Acts as a display counter: any nonzero show adds one and zero takes one away.
  // lowestCursorCount keeps the lowest value reached, so a test can see how far the count went
  // down.
  cursorCount += show ? 1 : -1;
  lowestCursorCount = std::min(lowestCursorCount, cursorCount);
  log_.Add("ShowCursor(" + std::to_string(show) + ")");
  return cursorCount;
}

// --- TestPlatform ---

TestPlatform::TestPlatform() : platform{windows, settings, random, clock, system, ""} {}

void TestPlatform::Run(const std::string& argumentText) {
  // Each Run replaces the argument text the program sees, while the fakes keep their state between
  // runs.
  platform.argumentText = argumentText;
  RunProgram(platform);
}

std::vector<std::string> TestPlatform::LogLines(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& line : log.lines) {
    // rfind at position 0 is a prefix test, so an empty prefix returns every line.
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

}  // namespace quorex::test
