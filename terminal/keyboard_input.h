// Key input: the console's input mode for the whole run, the key poll, and the waits.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "base/text.h"
#include "console/key_source.h"
#include "terminal/input_port.h"
#include "terminal/key_decoder.h"
#include "terminal/signal_watch.h"

namespace pellastrovin {

// Key presses from standard input. A terminal's bytes are decoded into key texts (one byte for
// a key that types a character, two for one that types none); redirected input's bytes are the
// keys as they are. While waiting it acts on the signals its handlers recorded: a resize
// repaints, a stop (SIGTSTP, SIGTTIN, SIGTTOU) gives the terminal back, stops the process by
// that signal and takes the terminal again on continuing, an end request throws EndBySignal.
// A terminal that goes away is a hang-up and throws EndBySignal(SIGHUP); at the end of
// redirected input a poll gives none.
class KeyboardInput final : public KeySource {
 public:
  explicit KeyboardInput(WaitingScreen& screen) noexcept : screen_(screen) {}
  KeyboardInput(const KeyboardInput&) = delete;
  KeyboardInput& operator=(const KeyboardInput&) = delete;
  ~KeyboardInput() override { finish(); }

  // Records the terminal's mode (when standard input is one) and sets the key mode; installs
  // the signal handlers. Keys typed before it are kept. Throws RunFailure when the signal
  // wake pipe cannot be made.
  void start();
  // Restores the recorded mode and the screen's reset bytes, and puts the handlers back.
  // Idempotent.
  void finish() noexcept;

  // Presents the frame; then, on a terminal, the next key text or the empty text, never
  // waiting; from redirected input, the next byte, waiting for it, or none at its end.
  std::optional<Text> poll() override;
  // Presents the frame, then blocks until a byte, a signal, the end of a pending Esc or the end
  // of redirected input.
  void waitForKey() override;

  // Discards the keys typed and not taken yet, in the terminal and in the decoder.
  void discardQueued() noexcept;
  // Blocks for one whole key of any kind, Ctrl-C included, and returns it; none when
  // redirected input runs out first.
  std::optional<Text> waitForAnyKey();

  // Acts on what the signal handlers recorded: an end request throws EndBySignal, a stop gives
  // the terminal back and takes it again on continuing, a resize repaints. The reading of the
  // log asks it between blocks.
  void actOnSignals();
  // Waits `duration` without taking keys, acting on signals as they come.
  void pause(std::chrono::milliseconds duration);

  // Calls `due` once, from the first actOnSignals after `delay` has passed: a blocked open or
  // read is broken for it, and the reading of the log asks between blocks. Replaces an alarm
  // set before; without the system's timers it never comes.
  void setAlarm(std::chrono::milliseconds delay, std::function<void()> due);
  // From now until cancelAlarm, while the program is busy and shows no prompt: a Q typed on the
  // terminal (either case) ends the run, as actOnSignals throws EndByQuitKey; it looks at the
  // new keys every kQuitLookInterval, breaking a blocked open or read for it. The keys typed
  // before keep their meaning for the next prompt, and so do the others typed meanwhile: no key
  // is taken. Nothing changes when standard input is not a terminal, whose keys a script typed
  // ahead. Replaces the alarm.
  void watchForQuit();
  static constexpr std::chrono::milliseconds kQuitLookInterval{50};

  // Drops the alarm, whether or not its time has come, and the watch for Q.
  void cancelAlarm() noexcept;

  // Whether standard input is a terminal (known from start() on).
  bool inputIsTerminal() const noexcept { return inputIsTerminal_; }

 private:
  using Clock = KeyDecoder::Clock;

  Text pollTerminal();
  // Feeds the decoder what the terminal holds now; throws EndBySignal when it went away.
  void feedAvailable();
  // Throws EndByQuitKey when a Q came since the last look.
  void lookForQuit();
  std::optional<Text> pollRedirected();
  int escapeWaitLeftMs() const;

  WaitingScreen& screen_;
  bool started_ = false;
  bool inputIsTerminal_ = false;
  InputPort port_{false};
  KeyDecoder decoder_;
  SignalWatch signals_;
  std::function<void()> alarmDue_;  // what the alarm calls; empty when none is set
  bool watchingForQuit_ = false;
  std::size_t keysLookedAt_ = 0;  // of the decoder's keys, while watching for Q
};

}  // namespace pellastrovin
