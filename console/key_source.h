// Where a key prompt takes its keys from: the keyboard, or a script of keys in tests.
#pragma once

#include "log/text.h"

namespace pellastrovin {

class KeySource {
 public:
  virtual ~KeySource() = default;

  // One poll: the next key text, or the empty text when no key press is waiting.
  virtual Text poll() = 0;
  // Shows the frame and blocks until the next poll may have something to give.
  virtual void waitForKey() = 0;
};

}  // namespace pellastrovin
