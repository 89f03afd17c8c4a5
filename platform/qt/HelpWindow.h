#pragma once
// The help window: the help page shipped in the program's resources, in a
// browser window of its own. Each owner has one, made on first use and reused.

#include <QWidget>

class QTextBrowser;

class THelpWindow : public QWidget {
public:
    // Shows `owner`'s help window and brings it to the front. It opens over
    // `owner`, on its screen, and goes with it.
    static THelpWindow& Show(QWidget& owner);
    // `owner`'s help window, once it has been shown.
    static THelpWindow* Of(const QWidget& owner);

    const QTextBrowser& Browser() const { return *browser_; }

private:
    explicit THelpWindow(QWidget& owner);
    void placeOver(const QWidget& owner);

    QTextBrowser* browser_;
};
