// Tintpad's entry. Until the main window comes, each file named on the command
// line opens in an editor window of its own, coloured by its extension.

#include "CustomEditor.h"
#include "Languages.h"
#include "AtomicFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <memory>
#include <string_view>
#include <vector>

namespace {

std::string_view languageOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix == "html" || suffix == "htm")
        return "html";
    if (suffix == "java")
        return "java";
    return "perl";
}

std::vector<QPixmap> bookmarkPictures()
{
    std::vector<QPixmap> pictures;
    for (int digit = 0; digit < 10; ++digit)
        pictures.emplace_back(QStringLiteral(":/bookmarks/bookmark%1.xpm").arg(digit));
    return pictures;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<TCustomHighlighter>> highlighters;
    std::vector<std::unique_ptr<TCustomEditor>> editors;
    QStringList paths = app.arguments().mid(1);
    if (paths.isEmpty())
        paths.append(QString());
    for (const QString& path : paths) {
        auto editor = std::make_unique<TCustomEditor>();
        EditorModel& model = editor->Model();
        model.SetMaxUndo(150);
        model.SetOptions(eoAutoIndent | eoDragDropEditing | eoScrollPastEol | eoTabsToSpaces | eoSmartTabs);
        editor->SetBookmarkImages(bookmarkPictures());
        editor->setWindowTitle(path.isEmpty() ? QStringLiteral("Untitled") : path);
        if (!path.isEmpty()) {
            highlighters.push_back(makeHighlighter(languageOf(path)));
            model.SetHighLighter(highlighters.back().get());
            try {
                model.LoadFromFile(path.toStdString());
            } catch (const FileError& error) {
                QMessageBox::critical(nullptr, QStringLiteral("Tintpad"), QString::fromStdString(error.what()));
            }
        }
        editor->resize(800, 600);
        editor->show();
        editors.push_back(std::move(editor));
    }
    return app.exec();
}
