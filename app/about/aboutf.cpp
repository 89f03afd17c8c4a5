/*
 * Builds the About box at a fixed size, each part at a fixed place, and ties the callbacks of the
 * links and the button to the form's methods. The pointer entering or leaving a link changes its
 * colour and underline, a click hands the link's own text to the desktop to open, and OK, by click
 * or by Enter, accepts the dialog.
 */
#include "aboutf.h"

#include "Color.h"
#include "Colors.h"
#include "FlatButtons.h"
#include "Fonts.h"
#include "Icons.h"
#include "LinkLabel.h"
#include "ProductPicture.h"
#include "ProductVersion.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QTextEdit>
#include <QUrl>

namespace {

const QString kCaption = QStringLiteral("About ...");
const QString kVersion = QStringLiteral("Tintpad v. ") + QString::fromLatin1(kProductVersion);
const QString kDisclaimer = QStringLiteral(
    "TINTPAD IS GIVEN TO YOU AS IT IS, WITHOUT WARRANTY OF ANY KIND, STATED OR IMPLIED, "
    "INCLUDING ANY WARRANTY THAT IT IS FIT TO BE SOLD OR FIT FOR ANY PARTICULAR PURPOSE. "
    "YOU USE IT AT YOUR OWN RISK: THE WHOLE RISK AS TO ITS QUALITY AND HOW IT WORKS IS YOURS. "
    "ITS AUTHORS ARE NOT LIABLE FOR ANY LOSS OF DATA, TIME OR MONEY, OR FOR ANY OTHER DAMAGE, "
    "THAT COMES FROM USING IT OR FROM BEING UNABLE TO USE IT.");
const QString kDisclaimerName = QStringLiteral("Disclaimer"); // for a screen reader
const QString kWebCaption = QStringLiteral("WWW:");
const QString kWebAddress = QStringLiteral("https://www.example.org/tintpad");
const QString kMailCaption = QStringLiteral("E-Mail:");
const QString kMailAddress = QStringLiteral("tintpad@example.org");
const QString kMailScheme = QStringLiteral("mailto:");
const QString kOk = QStringLiteral("OK");

constexpr TColor kBackground = 10118707; // 0x009A6633: a slate blue
constexpr TColor clMenuText = static_cast<TColor>(0x80000007u);

constexpr QSize kClientSize(305, 219);
constexpr int kFontPixels = 11; // "MS Sans Serif" at 8 points

// Asks the widget which role it draws its text in, rather than assuming one. The palette is
// copied, changed and set back, since Qt hands it out read-only.
void setTextColor(QWidget& widget, TColor color)
{
    QPalette colors = widget.palette();
    colors.setColor(widget.foregroundRole(), toQColor(color));
    widget.setPalette(colors);
}

// The label is sized to its caption in the font it has at this moment, so the form's font must be
// set before, and a label whose font changes later must be sized again.
template <typename Label>
Label* addLabel(QWidget* form, const QString& caption, QPoint place, TColor color)
{
    auto* label = new Label(caption, form);
    label->move(place);
    label->adjustSize();
    setTextColor(*label, color);
    return label;
}

QTextEdit* addDisclaimer(QWidget* form)
{
    auto* memo = new QTextEdit(form);
    memo->setAccessibleName(kDisclaimerName);
    memo->setGeometry(8, 72, 289, 89);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Set on the document, this centres whatever text comes in; the editor's own setAlignment
    // would act on the current paragraph only.
    memo->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    memo->setPlainText(kDisclaimer);
    QPalette colors = memo->palette();
    // A text editor paints the area behind its text in the Base role, not in the Window role that
    // colours the form.
    colors.setColor(QPalette::Base, toQColor(kBackground));
    colors.setColor(QPalette::Text, toQColor(clWhite));
    memo->setPalette(colors);
    return memo;
}

void showHot(TLinkLabel& link)
{
    link.SetFontColor(toQColor(clWhite));
    QFont font = link.font();
    font.setUnderline(true);
    link.setFont(font);
}

// Clears every style, not just the underline that showHot adds, and keeps the font's family and
// size.
void showCold(TLinkLabel& link)
{
    link.SetFontColor(toQColor(clSilver));
    QFont font = link.font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    link.setFont(font);
}

} // namespace

TAboutForm::TAboutForm(QWidget* owner)
    : QDialog(owner)
{
    setWindowTitle(kCaption);
    setFixedSize(kClientSize);
    // Must come before the children are added: they inherit this font, and addLabel measures
    // captions in it.
    setFont(uiFont(kFontPixels));
    QPalette colors = palette();
    colors.setColor(QPalette::Window, toQColor(kBackground));
    setPalette(colors);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 115, 65);
    // The picture is painted for the label's size, so the geometry has to be set first.
    Image1->setPixmap(productPicture(Image1->size()));

    Label3 = addLabel<QLabel>(this, kVersion, { 128, 8 }, clWindow);
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    // addLabel measured the caption in the plain font; bold letters are wider, and without this
    // the end of the version could be cut off.
    Label3->adjustSize();

    Memo1 = addDisclaimer(this);
    Label1 = addLabel<QLabel>(this, kWebCaption, { 16, 168 }, clSilver);
    www_l = addLabel<TLinkLabel>(this, kWebAddress, { 56, 168 }, clMenuText);
    Label2 = addLabel<QLabel>(this, kMailCaption, { 16, 192 }, clWindowText);
    email_l = addLabel<TLinkLabel>(this, kMailAddress, { 56, 192 }, clSilver);

    ok_but = new TFlatSpeedButton(this, { 73, 25 });
    // The right edge falls at 224 + 73 = 297, in line with that of the disclaimer, 8 + 289.
    ok_but->move(224, 184);
    ok_but->SetGlyph(iconFor(IconId::Ok).pixmap(16));
    ok_but->SetCaption(kOk);

    www_l->OnMouseEnter = [this] { www_lMouseEnter(); };
    www_l->OnMouseLeave = [this] { www_lMouseLeave(); };
    www_l->OnClick = [this] { www_lClick(); };
    email_l->OnMouseEnter = [this] { email_lMouseEnter(); };
    email_l->OnMouseLeave = [this] { email_lMouseLeave(); };
    email_l->OnClick = [this] { email_lClick(); };
    ok_but->OnClick = [this] { ok_butClick(); };
}

// A flat button cannot be the dialog's default button, so Enter is taken here.
void TAboutForm::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries the keypad modifier, which is therefore left out of the
    // test. With Ctrl, Shift or Alt held the key is not taken as OK and goes on to QDialog.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        ok_but->click();
        return;
    }
    // Escape comes this way too, and QDialog rejects the dialog on it.
    QDialog::keyPressEvent(event);
}

void TAboutForm::www_lMouseEnter()
{
    showHot(*www_l);
}

void TAboutForm::www_lMouseLeave()
{
    showCold(*www_l);
}

void TAboutForm::email_lMouseEnter()
{
    showHot(*email_l);
}

void TAboutForm::email_lMouseLeave()
{
    showCold(*email_l);
}

void TAboutForm::www_lClick()
{
    // The text shown is the address opened, so it has to keep its scheme.
    QDesktopServices::openUrl(QUrl(www_l->text()));
}

void TAboutForm::email_lClick()
{
    // The text shown is a bare mail address, so the scheme is put before it here.
    QDesktopServices::openUrl(QUrl(kMailScheme + email_l->text()));
}

void TAboutForm::ok_butClick()
{
    // Hides the dialog and ends exec(); the form itself stays with its owner and can be shown
    // again.
    accept();
}
