#pragma once

#include "model/form.h"

#include <windows.h>

#include <functional>
#include <memory>

namespace windows {

/// Builds the form with `build`, shows it in a window and runs the message loop until the window
/// is closed: exit code 0. Where the program cannot start (no memory for the drawing, no window),
/// a box says so in Czech and the exit code is 1: a school's user has no console to read.
int runWindow(HINSTANCE instance, int showCommand,
              const std::function<std::unique_ptr<model::Form>()>& build);

} // namespace windows
