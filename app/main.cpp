// Tintpad's entry: a start hands its files to the program already running on
// this display, or becomes that program: the windows of Startup.h, then the
// event loop.

#include "Commands.h"
#include "SingleInstance.h"
#include "Startup.h"
#include "mainf.h"

#include <QApplication>

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kNewInstance = "--new-instance";

// The main window shows the files handed over as if named on its command line.
void openHandedOver(TMainForm& mainForm, const std::vector<std::string>& files)
{
    runGuarded([&] { mainForm.OpenPaths(files, TMainForm::kAllFormats); });
    mainForm.setWindowState(mainForm.windowState() & ~Qt::WindowMinimized);
    mainForm.raise();
    mainForm.activateWindow();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tintpad"));
    QApplication::setOrganizationName(QStringLiteral("Zelko"));
    // The files as the system named them: QApplication has taken its own
    // options out of argv, and its arguments() would decode the names.
    std::vector<std::string> files(argv + 1, argv + argc);
    const bool newInstance = std::erase(files, kNewInstance) > 0;

    std::unique_ptr<InstanceServer> server;
    if (!newInstance) {
        JoinedProgram joined = joinRunningProgram(instanceSocketPath(), files);
        if (joined.handedOver)
            return 0;
        server = std::move(joined.server);
    }
    const std::unique_ptr<TMainForm> mainForm = startTintpad(files);
    if (server)
        server->SetReceiver([&form = *mainForm](const std::vector<std::string>& handed) { openHandedOver(form, handed); });
    const int status = QApplication::exec();
    // Ends the hand-overs, and removes the socket, before the main window goes.
    server.reset();
    return status;
}
