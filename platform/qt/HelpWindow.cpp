#include "HelpWindow.h"

#include "ScreenPlace.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Tintpad Help");
const QUrl kPage(QStringLiteral("qrc:/help/tintpad.html"));
constexpr QSize kStartSize(640, 600);

} // namespace

// A window of its own, and yet a child of `owner`: it keeps no program alive
// once its owner has closed, and is destroyed with it.
THelpWindow::THelpWindow(QWidget& owner)
    : QWidget(&owner, Qt::Window)
    , browser_(new QTextBrowser)
{
    setWindowTitle(kTitle);
    browser_->setOpenExternalLinks(true);
    browser_->setSource(kPage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(kStartSize);
}

THelpWindow* THelpWindow::Of(const QWidget& owner)
{
    for (QObject* child : owner.children())
        if (auto* window = dynamic_cast<THelpWindow*>(child))
            return window;
    return nullptr;
}

THelpWindow& THelpWindow::Show(QWidget& owner)
{
    THelpWindow* window = Of(owner);
    if (!window) {
        window = new THelpWindow(owner);
        window->placeOver(owner);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

// Centred over the owner, as large as designed where the screen holds it.
void THelpWindow::placeOver(const QWidget& owner)
{
    const QRect area = nearestScreenArea(frameOf(owner));
    const QSize frameExtra = frameOf(*this).size() - size();
    resize(size().boundedTo(area.size() - frameExtra));
    QRect frame = frameOf(*this);
    frame.moveCenter(frameOf(owner).center());
    move(movedInto(frame, area).topLeft());
}
