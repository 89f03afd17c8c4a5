#include "Commands.h"

#include "Dialogs.h"

#include <QString>

#include <exception>
#include <new>

namespace {

// For an allocation that failed where nothing said what it was doing.
constexpr const char* kNoMemory = "Not enough memory to finish the command.";

} // namespace

void runGuarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::bad_alloc&) {
        dialogService().ShowError(QString::fromUtf8(kNoMemory));
    } catch (const std::exception& error) {
        dialogService().ShowError(QString::fromUtf8(error.what()));
    }
}
