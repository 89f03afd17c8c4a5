/*
 * Keeps one lazily made window that wraps a text browser around a page from the program's
 * resources; later calls show that same window again.
 */
#include "HelpWindow.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Tintpad Help");
const QUrl kPage(QStringLiteral("qrc:/help/tintpad.html"));
constexpr QSize kStartSize(640, 600);

} // namespace

THelpWindow::THelpWindow()
    : browser_(new QTextBrowser)
{
    setWindowTitle(kTitle);
    browser_->setOpenExternalLinks(true);
    browser_->setSource(kPage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(kStartSize);
}

THelpWindow& THelpWindow::Show()
{
    // Not owned by any one window: it stays open while the user works, until
    // the program ends.
    static QPointer<THelpWindow> window;
    if (!window) {
        window = new THelpWindow;
        // The window has no parent to delete it, so quitting does. The QPointer turns null once it
        // is gone, so the test above never sees a dangling pointer.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}
