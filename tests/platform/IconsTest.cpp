// Menu pictures: the desktop theme's first, our own where the theme has none.

#include "Icons.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// clang-format off
constexpr IconId kAll[] = {
    IconId::New, IconId::Open, IconId::Save, IconId::SaveAs,
    IconId::Cut, IconId::Copy, IconId::Paste, IconId::Undo, IconId::Redo, IconId::UndoDisabled, IconId::RedoDisabled,
    IconId::Print, IconId::Find,
    IconId::Tile, IconId::Cascade, IconId::Close, IconId::MinimizeAll,
    IconId::SetColorStyle, IconId::ChangeStyle,
    IconId::Help, IconId::About,
    IconId::Ok, IconId::Cancel,
};
// clang-format on

// Points the icon theme at a folder for the life of the object.
class ThemeFolder {
public:
    ThemeFolder()
        : paths_(QIcon::themeSearchPaths())
        , name_(QIcon::themeName())
    {
        QIcon::setThemeSearchPaths({ folder_.path() });
        QIcon::setThemeName(QStringLiteral("tintpad-test"));
    }
    ~ThemeFolder()
    {
        QIcon::setThemeSearchPaths(paths_);
        QIcon::setThemeName(name_);
    }

    // A one-colour 16 by 16 picture under a freedesktop name.
    void add(const QString& name, QColor color)
    {
        const QDir theme(folder_.filePath("tintpad-test"));
        theme.mkpath("16x16/actions");
        QFile index(theme.filePath("index.theme"));
        if (index.open(QIODevice::WriteOnly))
            index.write("[Icon Theme]\nName=tintpad-test\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(color);
        picture.save(theme.filePath("16x16/actions/" + name + ".png"));
        QIcon::setThemeName(QStringLiteral("tintpad-test")); // read the folder again
    }

private:
    QTemporaryDir folder_;
    QStringList paths_;
    QString name_;
};

QColor centreOf(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

TEST(Icons, EveryPictureShipsAt16By16)
{
    ThemeFolder emptyTheme;
    for (IconId id : kAll) {
        const QIcon icon = iconFor(id);
        ASSERT_FALSE(icon.isNull()) << static_cast<int>(id);
        EXPECT_EQ(icon.pixmap(16, 16).size(), QSize(16, 16)) << static_cast<int>(id);
    }
}

// At twice the size our pictures are drawn anew, finer than their pixels
// doubled: some block of 2 by 2 pixels is not of the one colour at 1x.
TEST(Icons, OurPicturesAreDrawnAnewForADoubleDensityScreen)
{
    ThemeFolder emptyTheme;
    for (IconId id : kAll) {
        SCOPED_TRACE(static_cast<int>(id));
        const QIcon icon = iconFor(id);
        const QImage single = icon.pixmap(QSize(16, 16), 1.0).toImage();
        const QImage doubled = icon.pixmap(QSize(16, 16), 2.0).toImage();
        ASSERT_EQ(single.size(), QSize(16, 16));
        ASSERT_EQ(doubled.size(), QSize(32, 32));
        bool finer = false;
        for (int y = 0; y < doubled.height() && !finer; ++y)
            for (int x = 0; x < doubled.width() && !finer; ++x)
                finer = doubled.pixel(x, y) != single.pixel(x / 2, y / 2);
        EXPECT_TRUE(finer);
    }
}

// The sizes of the desktop's icon theme, from the menu's 16 to a software centre's 256.
TEST(Icons, TheProgramsPictureIsDrawnAtEverySizeTheDesktopAsksFor)
{
    const QList<QSize> drawn = programIcon().availableSizes();
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 })
        EXPECT_TRUE(drawn.contains(QSize(size, size))) << size;
}

TEST(Icons, TheThemeComesFirstWhereItHasTheName)
{
    ThemeFolder theme;
    const QColor shippedCut = centreOf(iconFor(IconId::Cut));
    theme.add("edit-cut", Qt::magenta);
    EXPECT_EQ(centreOf(iconFor(IconId::Cut)), QColor(Qt::magenta));
    EXPECT_NE(shippedCut, QColor(Qt::magenta));
    EXPECT_NE(centreOf(iconFor(IconId::Copy)), QColor(Qt::magenta));
}

} // namespace
