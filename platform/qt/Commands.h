#pragma once
// Running one command of the program so that an error ends the command, not
// the program.

#include <functional>

// Runs `command`. An exception that escapes it (a file error, a conversion
// error, an operation out of memory, any std::exception) is shown in the
// standard error box with its message, and the program goes on; a bare
// std::bad_alloc with a message of the program's own.
void runGuarded(const std::function<void()>& command);
