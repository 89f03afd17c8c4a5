// The flat speed button: its pictures, and what it reports of the mouse.

#include "FlatButtons.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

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

} // namespace
