// Tintpad's entry: the command line is read first, so that --help and
// --version need no display; then a start hands its files to the program
// already running on this display, or becomes that program: the windows of
// Startup.h, then the event loop.

#include "CommandLine.h"
#include "Commands.h"
#include "SingleInstance.h"
#include "Startup.h"
#include "mainf.h"

#include <QApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr int kWrongUsage = 2;
constexpr int kNotWritten = 1;

// Written out at once: stdout is buffered, and a full disk would only show when
// the buffer is flushed at exit, where nobody looks at the error.
int print(const char* text)
{
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "tintpad: the text could not be written: %s\n", std::strerror(errno));
    return kNotWritten;
}

// The main window shows the files handed over as if named on its command line.
void openHandedOver(TMainForm& mainForm, const std::vector<FileToOpen>& files)
{
    runGuarded([&] { mainForm.OpenPaths(files, TMainForm::kAllFormats); });
    mainForm.setWindowState(mainForm.windowState() & ~Qt::WindowMinimized);
    mainForm.raise();
    mainForm.activateWindow();
}

bool exists(const std::string& path)
{
    std::error_code failed;
    return std::filesystem::symlink_status(path, failed).type() != std::filesystem::file_type::not_found;
}

// The files as the system named them: Qt would decode the names.
CommandLine commandLineOf(int argc, char** argv) { return parseCommandLine({ argv + 1, argv + argc }, exists); }

} // namespace

int main(int argc, char** argv)
{
    const CommandLine commandLine = commandLineOf(argc, argv);
    switch (commandLine.request) {
    case CommandLine::Request::Help: return print(kUsage);
    case CommandLine::Request::Version: return print(kVersionLine.c_str());
    case CommandLine::Request::Wrong:
        std::fprintf(stderr, "tintpad: %s\n%s", commandLine.problem.c_str(), kUsage);
        return kWrongUsage;
    case CommandLine::Request::Start: break;
    }
    // Every argument is Tintpad's: none goes to Qt as an option of its own.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Tintpad"));
    QApplication::setOrganizationName(QStringLiteral("Zelko"));
    // So that the desktop matches the windows to the menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("org.example.tintpad"));

    std::unique_ptr<InstanceServer> server;
    if (!commandLine.newInstance) {
        JoinedProgram joined = joinRunningProgram(instanceSocketPath(), commandLine.files);
        if (joined.handedOver)
            return 0;
        server = std::move(joined.server);
    }
    const std::unique_ptr<TMainForm> mainForm = startTintpad(commandLine.files);
    if (server)
        server->SetReceiver([&form = *mainForm](const std::vector<FileToOpen>& handed) { openHandedOver(form, handed); });
    const int status = QApplication::exec();
    // Ends the hand-overs, and removes the socket, before the main window goes.
    server.reset();
    return status;
}
