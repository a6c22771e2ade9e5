// Picks the screen device for standard output: the terminal itself, or a plain transcript.
#pragma once

#include <memory>

#include "console/screen_device.h"

namespace pellastrovin {

// The terminal device when standard output is a terminal that can address its cursor, the
// transcript device otherwise (a file, a pipe, or a terminal such as TERM=dumb).
std::unique_ptr<ScreenDevice> makeScreenDevice();

}  // namespace pellastrovin
