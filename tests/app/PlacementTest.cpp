// The main window's placement under software\Zelko\Tintpad: what a stored
// placement does to a new window, what closing writes, and that Exit writes
// nothing. Every test starts without the settings file.

#include "MainWindowFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <map>
#include <optional>

namespace {

// Left, top, width and height of a window that no stored value has changed. Cases that store part
// of a placement expect the rest from here, and the first-run test repeats the four numbers as
// strings, so both must change together.
constexpr QRect kDesigned(192, 107, 544, 375);

using Values = std::map<QString, QString>;

// Reads and writes the settings file through its own QSettings objects instead of the form, so a
// fault shared by the window's reading and writing cannot hide itself.
class PlacementTest : public MainWindowTest {
protected:
    // The window is made by each test, after the values it finds are stored.
    void SetUp() override
    {
        // The base SetUp is not called because it would create the window before a test could
        // store values, so its other two steps are repeated here. Until a test calls createForm,
        // form is null.
        ASSERT_TRUE(folder.isValid());
        QFile::remove(settingsFile());
    }

    // Adds to whatever the file already holds, so a loop over cases has to remove the file first
    // or keys of the previous case would remain. A failed assertion here leaves this function but
    // does not stop the calling test.
    static void store(const Values& values)
    {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        for (const auto& [name, value] : values)
            settings.setValue(name, value);
        // Written out now, so that status() reports a failed write; leaving it to the destructor
        // would be too late to check.
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }

    static Values stored()
    {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        Values values;
        // All keys are taken, not just the five expected, so comparing the whole map also fails on
        // a surplus key.
        for (const QString& name : settings.allKeys())
            values[name] = settings.value(name).toString();
        return values;
    }

    // In Qt x() and y() include the window frame while width() and height() leave it out. These
    // are the same measures that move() and resize() take.
    QRect placement() const { return { form->x(), form->y(), form->width(), form->height() }; }
};

TEST_F(PlacementTest, TheFirstRunUsesTheDesignedPlaceAndClosingWritesAllFive)
{
    createForm();
    EXPECT_EQ(placement(), kDesigned);
    // Checked before closing, since making and showing a window must not write anything by itself.
    EXPECT_FALSE(QFile::exists(settingsFile()));
    EXPECT_TRUE(form->close());
    EXPECT_EQ(stored(), (Values { { "WindowState", "Normal" }, { "Left", "192" }, { "Top", "107" }, { "Width", "544" }, { "Height", "375" } }));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(PlacementTest, AStoredPlacementIsAppliedAsFarAsItGoes)
{
    // clang-format off
    const struct {
        const char* name;
        Values values;
        // Values are applied in order until one fails. In "not a number", Left 60 is taken, "abc"
        // stops the reading, and the valid 300 and 200 after it are ignored, which gives 60, 107,
        // 544, 375. An empty Top keeps 107 without an error.
        QRect expected;
        QString error;
    } cases[] = {
        { "all four", { { "WindowState", "Normal" }, { "Left", "30" }, { "Top", "40" }, { "Width", "600" }, { "Height", "420" } }, { 30, 40, 600, 420 }, {} },
        { "left only, top empty", { { "WindowState", "Normal" }, { "Left", "50" }, { "Top", "" } }, { 50, 107, 544, 375 }, {} },
        { "no state", { { "Left", "30" }, { "Top", "40" }, { "Width", "600" }, { "Height", "420" } }, kDesigned, {} },
        { "not a number", { { "WindowState", "Normal" }, { "Left", "60" }, { "Top", "abc" }, { "Width", "300" }, { "Height", "200" } },
          { 60, 107, 544, 375 }, "'abc' is not a valid integer value" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(settingsFile());
        store(c.values);
        createForm();
        EXPECT_EQ(placement(), c.expected);
        // The dialogs outlive each window, so this takes just those added in this round.
        const std::vector<ShownDialog> shown = newlyShown();
        if (c.error.isEmpty())
            EXPECT_TRUE(shown.empty());
        else
            EXPECT_EQ(shown, (std::vector<ShownDialog> { { .kind = Shown::Error, .text = c.error } }));
        // Destroyed before the next round, because createForm builds the new window before its
        // assignment releases an old one.
        form.reset();
    }
}

// A window whose stored place is off every screen comes back onto one, so
// that its title bar can be reached; its size stays as stored, and a window
// that can be reached stays where it was stored.
TEST_F(PlacementTest, AStoredPlacementOffTheScreenIsMovedBackWithinReach)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        // With the stored width of 600, a left edge of -700 ends the window at -100, out of sight,
        // while -300 leaves its right half on a screen that starts at 0. That is why the first is
        // moved and the second kept.
        QPoint stored;
        std::optional<QPoint> kept; // where it stays, when it stays
    } cases[] = {
        { "far beyond the right and bottom edges", { 3000, 2000 }, std::nullopt },
        { "above the top edge", { 30, -500 }, std::nullopt },
        { "beyond the left edge", { -700, 40 }, std::nullopt },
        { "half beyond the left edge", { -300, 40 }, QPoint(-300, 40) },
        { "near the bottom right corner", area.bottomRight() - QPoint(100, 60), area.bottomRight() - QPoint(100, 60) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(settingsFile());
        store({ { "WindowState", "Normal" }, { "Left", QString::number(c.stored.x()) }, { "Top", QString::number(c.stored.y()) },
            { "Width", "600" }, { "Height", "420" } });
        createForm();
        EXPECT_EQ(form->size(), QSize(600, 420));
        if (c.kept) {
            EXPECT_EQ(form->pos(), *c.kept);
        } else {
            // Where the title bar starts, a piece wide enough to drag it by.
            EXPECT_TRUE(area.contains(QRect(form->pos(), QSize(40, 20)))) << form->x() << ',' << form->y();
        }
        form.reset();
    }
}

// A bad value ends the reading after the left edge was set far off.
TEST_F(PlacementTest, APlacementReadInPartIsMovedBackWithinReachToo)
{
    // Left is applied before "abc" stops the reading, so the move back within reach has to happen
    // after a failed reading as well.
    store({ { "WindowState", "Normal" }, { "Left", "3000" }, { "Top", "abc" } });
    createForm();
    EXPECT_EQ(newlyShown(), (std::vector<ShownDialog> { { .kind = Shown::Error, .text = "'abc' is not a valid integer value" } }));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(QRect(form->pos(), QSize(40, 20)))) << form->x() << ',' << form->y();
    EXPECT_EQ(form->size(), kDesigned.size());
}

// A size beyond the screen would make a window of gigabytes: it is cut to
// the screen, the window moved onto it, and closing writes what was applied.
TEST_F(PlacementTest, AStoredPlacementLargerThanTheScreenIsFittedOntoIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        // The extremes still fit a signed 32-bit integer, so they count as valid numbers, but
        // adding left and width in the first row would overflow an int. In the second row the sum
        // is -1, just before a screen that starts at 0.
        const char *left, *top, *width, *height;
    } cases[] = {
        { "the largest numbers", "2147483647", "2147483647", "2147483647", "2147483647" },
        { "far before the screen", "-2147483648", "-2147483648", "2147483647", "2147483647" },
        { "on the screen, too wide", "10", "20", "100000", "300" },
        { "on the screen, too high", "10", "20", "500", "100000" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(settingsFile());
        store({ { "WindowState", "Normal" }, { "Left", c.left }, { "Top", c.top }, { "Width", c.width }, { "Height", c.height } });
        createForm();
        // The frame counts here, so this is stricter than the two size checks below, which measure
        // the window without it.
        EXPECT_TRUE(area.contains(form->frameGeometry())) << testing::PrintToString(form->frameGeometry());
        EXPECT_LE(form->width(), area.width());
        EXPECT_LE(form->height(), area.height());
        // Taken while the window is open, as the values expected after closing are built from it.
        const QRect applied = placement();
        EXPECT_EQ(stored()["Width"], c.width) << "kept until the window closes";
        EXPECT_TRUE(form->close());
        EXPECT_EQ(stored(), (Values { { "WindowState", "Normal" }, { "Left", QString::number(applied.x()) }, { "Top", QString::number(applied.y()) }, { "Width", QString::number(applied.width()) }, { "Height", QString::number(applied.height()) } }));
        form.reset();
    }
}

TEST_F(PlacementTest, MaximizedIgnoresTheStoredBoundsAndIsWrittenBack)
{
    store({ { "WindowState", "Maximized" }, { "Left", "10" }, { "Top", "20" }, { "Width", "300" }, { "Height", "200" } });
    createForm();
    EXPECT_TRUE(form->isMaximized());
    EXPECT_NE(placement(), QRect(10, 20, 300, 200));
    // normalGeometry() is what the window returns to when no longer maximized, so the stored 300
    // by 200 must not have reached it either.
    EXPECT_EQ(form->normalGeometry().size(), kDesigned.size()) << "restores to the designed size";
    EXPECT_TRUE(form->close());
    EXPECT_EQ(stored()["WindowState"], "Maximized");
}

TEST_F(PlacementTest, WhatClosingWritesTheNextWindowTakesBack)
{
    createForm();
    form->move(70, 80);
    form->resize(400, 300);
    const QRect moved = placement();
    // Confirms that the move and resize took effect; otherwise the comparison with the second
    // window would prove nothing.
    ASSERT_EQ(moved, QRect(70, 80, 400, 300));
    EXPECT_TRUE(form->close());
    form.reset();

    createForm();
    EXPECT_EQ(placement(), moved);
}

TEST_F(PlacementTest, ExitEndsTheProgramWithoutAskingOrWriting)
{
    createForm();
    type(newDocument(), "unsaved");
    // Queued to run once exec() has started, because a request to quit made before the loop runs
    // has no effect.
    QTimer::singleShot(0, form.get(), [this] { form->Exit1Click(); });
    // Ends the loop if Exit does not, so that a fault fails instead of hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(10000);
    // The watchdog exits with 1, so 0 shows that Exit itself ended the loop.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

TEST_F(PlacementTest, WritingAValueReportsWhatIsMissingOrCannotBeOpened)
{
    createForm();
    const struct {
        const char* name;
        QString value, keyPath;
        QString message;
    } cases[] = {
        { "no value", "", "software\\Zelko\\Tintpad", "Either the key name or value is missing" },
        { "no key", "1", "", "Either the key name or value is missing" },
        { "a key that cannot be made", "1", "nowhere", "Error in Opening Created Key" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->WriteRegValue(c.value, c.keyPath, "Left");
        EXPECT_EQ(newlyShown(), (std::vector<ShownDialog> { { .kind = Shown::Message, .text = c.message } }));
    }
    // None of the refused writes may leave a settings file behind.
    EXPECT_FALSE(QFile::exists(settingsFile()));

    form->WriteRegValue("12", "software\\Zelko\\Tintpad", "Left");
    EXPECT_EQ(form->ReadRegValue("software\\Zelko\\Tintpad", "Left"), "12");
    EXPECT_TRUE(newlyShown().empty());
}

} // namespace
