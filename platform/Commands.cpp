/*
 * Shows a std::exception that escapes a command in an error box; other thrown types pass on to the
 * caller.
 */
#include "Commands.h"

#include "Dialogs.h"

#include <QString>

#include <exception>

void runGuarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        dialogService().ShowError(QString::fromUtf8(error.what()));
    }
}
