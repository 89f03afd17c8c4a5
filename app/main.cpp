// Tintpad's entry: the windows of Startup.h, then the event loop.

#include "Startup.h"
#include "mainf.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tintpad"));
    QApplication::setOrganizationName(QStringLiteral("Zelko"));
    // The files as the system named them: QApplication has taken its own
    // options out of argv, and its arguments() would decode the names.
    const std::unique_ptr<TMainForm> mainForm = startTintpad(std::vector<std::string>(argv + 1, argv + argc));
    return QApplication::exec();
}
