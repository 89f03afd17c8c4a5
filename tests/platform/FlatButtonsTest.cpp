// The flat speed button: its pictures, and what it reports of the mouse; the
// marks of the flat check box and radio button.

#include "FlatButtons.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

QPixmap plain(QColor color)
{
    QPixmap picture(16, 16);
    picture.fill(color);
    return picture;
}

// The colour at the middle of the button as drawn: where its picture is.
QColor drawnCentre(QWidget& button)
{
    const QImage shot = button.grab().toImage();
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

TEST(FlatSpeedButton, ShowsItsSecondPictureWhileDisabled)
{
    TFlatSpeedButton button(nullptr, { 24, 24 });
    button.SetGlyph(plain(Qt::red), plain(Qt::blue));
    EXPECT_EQ(drawnCentre(button), QColor(Qt::red));
    button.setEnabled(false);
    EXPECT_EQ(drawnCentre(button), QColor(Qt::blue));
}

// A picture drawn for a screen of double density takes the room it takes at 1x.
TEST(FlatSpeedButton, TakesTheRoomOfItsPictureOnTheScreen)
{
    TFlatSpeedButton button(nullptr, { 24, 24 });
    QPixmap sharp(32, 32);
    sharp.fill(Qt::red);
    sharp.setDevicePixelRatio(2.0);
    button.SetGlyph(sharp);
    EXPECT_EQ(button.iconSize(), QSize(16, 16));
}

TEST(FlatSpeedButton, ReportsTheMouseComingGoingAndClicking)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* button = new TFlatSpeedButton(&window, { 40, 24 });
    auto* beside = new QWidget(&window);
    beside->setFixedSize(40, 24);
    layout->addWidget(button);
    layout->addWidget(beside);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    std::string seen;
    button->OnMouseEnter = [&] { seen += "enter "; };
    button->OnMouseLeave = [&] { seen += "leave "; };
    button->OnClick = [&] { seen += "click "; };
    QTest::mouseMove(button, button->rect().center());
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseMove(beside, beside->rect().center());
    EXPECT_EQ(seen, "enter click leave ");
}

// The pixels as dark as a mark, in the control as drawn.
int darkPixels(QWidget& control)
{
    const QImage shot = control.grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += shot.pixelColor(x, y).lightness() < 80 ? 1 : 0;
    return dark;
}

// The marks are pictures of our own in the resources.
TEST(FlatCheckBoxAndRadioButton, ShowTheirMarksOnlyWhileChecked)
{
    TFlatCheckBox box(QString {});
    TFlatRadioButton radio(QString {});
    for (QAbstractButton* control : std::initializer_list<QAbstractButton*> { &box, &radio }) {
        SCOPED_TRACE(control->metaObject()->className());
        EXPECT_EQ(darkPixels(*control), 0);
        control->setChecked(true);
        EXPECT_GE(darkPixels(*control), 9) << "a mark of at least 3 by 3 pixels";
    }
}

} // namespace
