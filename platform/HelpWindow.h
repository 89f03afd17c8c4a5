#pragma once
// The help window: the help page shipped in the program's resources, in a
// browser window of its own. There is one, made on first use and reused.

#include <QWidget>

class QTextBrowser;

class THelpWindow : public QWidget {
public:
    // Shows the help window and brings it to the front.
    static THelpWindow& Show();

    const QTextBrowser& Browser() const { return *browser_; }

private:
    THelpWindow();

    QTextBrowser* browser_;
};
