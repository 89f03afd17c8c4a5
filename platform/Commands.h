#pragma once
// Running one command of the program so that an error ends the command, not
// the program.

#include <functional>

// Runs `command`. An exception that escapes it (a file error, a conversion
// error, any std::exception) is shown in the standard error box with its
// message, and the program goes on.
void runGuarded(const std::function<void()>& command);
