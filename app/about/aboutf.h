#pragma once
// The About box: the product picture, the version, the warranty disclaimer and
// links to the web site and the mail address. Shown modally with exec(); it
// centres itself on its owner. Enter presses OK, Escape closes it as well.

#include <QDialog>

class QLabel;
class QTextEdit;
class TFlatSpeedButton;
class TLinkLabel;

class TAboutForm : public QDialog {
public:
    explicit TAboutForm(QWidget* owner);

    QLabel* Image1;
    QLabel* Label3;
    QTextEdit* Memo1;
    QLabel* Label1;
    TLinkLabel* www_l;
    QLabel* Label2;
    TLinkLabel* email_l;
    TFlatSpeedButton* ok_but;

    void www_lMouseEnter();
    void www_lMouseLeave();
    void email_lMouseEnter();
    void email_lMouseLeave();
    void www_lClick();
    void email_lClick();
    void ok_butClick();

protected:
    void keyPressEvent(QKeyEvent* event) override; // Enter presses OK
};
