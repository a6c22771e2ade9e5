// The key poll and the waits over the terminal layer's mode, input port, decoder and signals.
#include "terminal/keyboard_input.h"

#include <signal.h>

#include <array>
#include <utility>

#include "terminal/glyphs.h"
#include "terminal/terminal_mode.h"

namespace pellastrovin {

namespace {

// A terminal that went away is a hang-up, whether or not its SIGHUP reached us.
[[noreturn]] void terminalHungUp() {
  throw EndBySignal(SIGHUP);
}

}  // namespace

void KeyboardInput::start() {
  if (started_) return;
  inputIsTerminal_ = recordInputMode();
  port_ = InputPort(inputIsTerminal_);
  // Only a terminal's bytes go through the decoder (redirected input's are the keys as they
  // are): the locale, asked again, is asked only then.
  decoder_ = KeyDecoder(inputIsTerminal_ && localeGlyphSet() != GlyphSet::kUnicode);
  signals_.install();  // before the mode changes, so that no signal finds it unguarded
  setKeyMode();
  started_ = true;
}

void KeyboardInput::finish() noexcept {
  if (!started_) return;
  started_ = false;
  restoreTerminal();
  signals_.uninstall();
  decoder_.clear();
}

std::optional<Text> KeyboardInput::poll() {
  actOnSignals();
  // What the prompt shows is out before its key is taken, also when the key was typed ahead.
  screen_.presentFrame();
  return inputIsTerminal_ ? pollTerminal() : pollRedirected();
}

void KeyboardInput::waitForKey() {
  screen_.presentFrame();
  for (;;) {
    actOnSignals();
    if (decoder_.hasKey()) return;
    int timeoutMs = -1;
    if (decoder_.holdsIncomplete()) {
      timeoutMs = escapeWaitLeftMs();
      if (timeoutMs == 0) return;
    }
    switch (port_.wait(signals_.wakeDescriptor(), timeoutMs)) {
      case InputWake::kInput:
      case InputWake::kTimeout:
        return;
      case InputWake::kEnded:
        if (inputIsTerminal_) terminalHungUp();
        return;  // the next poll finds the end
      case InputWake::kSignal:
        break;
    }
  }
}

void KeyboardInput::discardQueued() noexcept {
  discardTypeAhead();
  decoder_.clear();
}

std::optional<Text> KeyboardInput::waitForAnyKey() {
  for (;;) {
    std::optional<Text> key = poll();
    if (!key || !key->empty()) return key;
    waitForKey();
  }
}

void KeyboardInput::pause(std::chrono::milliseconds duration) {
  const Clock::time_point end = Clock::now() + duration;
  for (;;) {
    actOnSignals();
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return;
    signals_.waitForSignal(static_cast<int>(left.count()));
  }
}

void KeyboardInput::setAlarm(std::chrono::milliseconds delay, std::function<void()> due) {
  alarmDue_ = std::move(due);
  signals_.setAlarm(delay);
}

void KeyboardInput::cancelAlarm() noexcept {
  signals_.cancelAlarm();
  alarmDue_ = nullptr;
  watchingForQuit_ = false;
}

void KeyboardInput::watchForQuit() {
  alarmDue_ = nullptr;
  if (!inputIsTerminal_) return;
  // What was typed so far is the next prompt's type-ahead, Q included.
  feedAvailable();
  keysLookedAt_ = decoder_.keyCount();
  watchingForQuit_ = true;
  signals_.setAlarm(kQuitLookInterval, kQuitLookInterval);
}

void KeyboardInput::feedAvailable() {
  // A key begun before a pause longer than its wait is complete, whatever comes now.
  decoder_.expireAt(Clock::now());
  std::array<char, 256> buffer{};
  for (;;) {
    const InputRead read = port_.readAvailable(buffer);
    if (read.ended) terminalHungUp();
    if (read.count == 0) return;
    decoder_.feedAt({buffer.data(), read.count}, Clock::now());
    if (read.count < buffer.size()) return;
  }
}

void KeyboardInput::lookForQuit() {
  feedAvailable();
  for (; keysLookedAt_ < decoder_.keyCount(); ++keysLookedAt_) {
    if (upperCase(decoder_.keyAt(keysLookedAt_)) == "Q") throw EndByQuitKey();
  }
}

// An end request wins over everything else.
void KeyboardInput::actOnSignals() {
  const RecordedSignals recorded = signals_.take();
  if (recorded.endSignal != 0) throw EndBySignal(recorded.endSignal);
  bool repaint = recorded.resized;
  if (recorded.stopSignal != 0) {
    screen_.releaseScreen();
    restoreInputMode();
    signals_.stopProcess(recorded.stopSignal);
    signals_.forgetContinue();
    setKeyMode();
    screen_.reclaimScreen();
    repaint = true;
  } else if (recorded.continued) {
    // Stopped by SIGSTOP: whoever ran meanwhile may have changed the mode.
    setKeyMode();
    repaint = true;
  }
  if (recorded.alarmed && watchingForQuit_) {
    lookForQuit();
  } else if (recorded.alarmed && alarmDue_) {
    std::exchange(alarmDue_, nullptr)();
  }
  if (repaint) screen_.repaintFrame();
}

Text KeyboardInput::pollTerminal() {
  if (!decoder_.hasKey()) {
    std::array<char, 256> buffer{};
    const InputRead read = port_.readAvailable(buffer);
    if (read.ended) terminalHungUp();
    if (read.count > 0) {
      decoder_.feedAt({buffer.data(), read.count}, Clock::now());
    }
  }
  if (!decoder_.hasKey()) decoder_.expireAt(Clock::now());
  return decoder_.takeKey();
}

// One byte a read: the bytes after the key that ends the run stay in the input for whoever
// reads it next (the rest of a script, a shell), as no read takes more than the run uses. The
// read itself waits, with no poll(2) before it: a signal breaks it, and one that came just
// before it began breaks it on the watch's second look.
std::optional<Text> KeyboardInput::pollRedirected() {
  for (;;) {
    char byte = 0;
    const InputRead read = port_.readWaiting({&byte, 1});
    if (read.ended) return std::nullopt;
    if (read.count == 1) return Text(1, byte);
    screen_.presentFrame();
    if (port_.wait(signals_.wakeDescriptor(), -1) == InputWake::kEnded) return std::nullopt;
    actOnSignals();
  }
}

// The milliseconds left before the bytes held by the decoder count as complete; 0 when none.
int KeyboardInput::escapeWaitLeftMs() const {
  const Clock::duration left = decoder_.waitLeft(Clock::now());
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}  // namespace pellastrovin
