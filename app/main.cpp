// Tintpad's entry: the windows of Startup.h, then the event loop.

#include "Startup.h"
#include "mainf.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tintpad"));
    QApplication::setOrganizationName(QStringLiteral("Zelko"));
    const std::unique_ptr<TMainForm> mainForm = startTintpad(app.arguments().mid(1));
    return app.exec();
}
