// Tintpad's entry: the main window, then the dialogs it shows, then the files
// named on the command line, opened as "All formats" opens them.

#include "aboutf.h"
#include "colorf.h"
#include "mainf.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tintpad"));
    QApplication::setOrganizationName(QStringLiteral("Zelko"));
    TMainForm mainForm;
    TColorForm colorForm(&mainForm);
    mainForm.SetColorForm(&colorForm);
    TAboutForm aboutForm(&mainForm);
    mainForm.SetAboutForm(&aboutForm);
    mainForm.show();
    const QStringList files = app.arguments().mid(1);
    if (!files.isEmpty())
        mainForm.OpenFiles(files, TMainForm::kAllFormats);
    return app.exec();
}
