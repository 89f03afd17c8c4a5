// The About box: the captions' colours, how its links answer the mouse, where
// they lead, and OK by mouse and by Enter.

#include "aboutf.h"

#include "Color.h"
#include "Colors.h"
#include "FlatButtons.h"
#include "LinkLabel.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeySequence>
#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Takes the URLs that the desktop would have opened.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher()
    {
        // The slot is found by its name at run time, so renaming take without changing this string
        // still compiles but catches nothing.
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "take");
    }
    // Handlers are registered for the whole process and point at this object; left in place, they
    // would outlive it and affect later tests.
    ~UrlCatcher() override
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> urls;

public slots: // NOLINT(readability-redundant-access-specifiers): moc needs the slots section
    void take(const QUrl& url) { urls.append(url); }

private:
    static constexpr const char* kSchemes[] = { "https", "mailto" };
};

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kWhite(0xFF, 0xFF, 0xFF);

class AboutTest : public testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    static void moveOnto(QWidget& widget) { QTest::mouseMove(&widget, widget.rect().center()); }

    // Declared before the form, so destroyed after it. In the other order the owner would delete
    // the form, its child, which is a member and not on the heap.
    QWidget owner;
    TAboutForm form { &owner };
};

// Only the web caption is silver; the mail caption is ordinary text.
TEST_F(AboutTest, CaptionsHaveTheirOwnColours)
{
    const std::pair<QLabel*, QColor> cases[] = {
        { form.Label1, kSilver },
        { form.Label2, toQColor(clWindowText) },
    };
    for (const auto& [label, colour] : cases) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_EQ(label->palette().color(label->foregroundRole()), colour);
    }
    // Were the window text silver as well, the check of Label2 could not tell the two colours
    // apart.
    ASSERT_NE(toQColor(clWindowText), kSilver);
}

// Moving to Memo1 takes the mouse off the link, so each link is checked in three states:
// untouched, under the mouse and left again. The start colours differ, yet both links must end
// silver.
TEST_F(AboutTest, LinksLightUpUnderTheMouseAndGoSilverAfterwards)
{
    struct Case {
        const char* name;
        TLinkLabel* link;
        QColor first;
    };
    const Case cases[] = {
        { "web", form.www_l, toQColor(static_cast<std::int32_t>(0x80000007u)) }, // menu text
        { "mail", form.email_l, kSilver },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.link->FontColor(), c.first);
        EXPECT_FALSE(c.link->font().underline());

        moveOnto(*c.link);
        EXPECT_EQ(c.link->FontColor(), kWhite);
        EXPECT_TRUE(c.link->font().underline());

        moveOnto(*form.Memo1);
        EXPECT_EQ(c.link->FontColor(), kSilver);
        EXPECT_FALSE(c.link->font().underline());
    }
    // The web link does not go back to the colour it started in.
    EXPECT_NE(form.www_l->FontColor(), cases[0].first);
}

TEST_F(AboutTest, LinkClicksOpenTheWebSiteAndANewMail)
{
    UrlCatcher catcher;
    QTest::mouseClick(form.www_l, Qt::LeftButton);
    QTest::mouseClick(form.email_l, Qt::LeftButton);
    // Comparing the whole list also proves that each click opens exactly one URL, in click order.
    EXPECT_EQ(catcher.urls, (QList<QUrl> { QUrl("https://www.example.org/tintpad"), QUrl("mailto:tintpad@example.org") }));
}

TEST_F(AboutTest, OkCloses)
{
    QTest::mouseClick(form.ok_but, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(AboutTest, EnterClosesAsOkDoes)
{
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        { Qt::Key_Return, Qt::NoModifier },
        { Qt::Key_Enter, Qt::KeypadModifier },
    };
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        // The pass before has closed the form, so each pass shows and activates it again.
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // Clears the Accepted left by the pass before, so that the check below proves this key
        // press.
        form.setResult(QDialog::Rejected);
        // The key goes to the control that has the focus, as a real press would, and must close
        // the form from there.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_EQ(focused->window(), &form);
        QTest::keyClick(focused, key, modifiers);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
}

} // namespace

#include "AboutTest.moc"
