// The About box: how its links answer the mouse, where they lead, and OK.

#include "aboutf.h"

#include "Colors.h"
#include "FlatButtons.h"
#include "LinkLabel.h"

#include <QDesktopServices>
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
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "take");
    }
    ~UrlCatcher() override
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> urls;

public slots:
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

    QWidget owner;
    TAboutForm form { &owner };
};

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
    EXPECT_EQ(catcher.urls, (QList<QUrl> { QUrl("https://www.example.org/tintpad"), QUrl("mailto:tintpad@example.org") }));
}

TEST_F(AboutTest, OkCloses)
{
    QTest::mouseClick(form.ok_but, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

} // namespace

#include "AboutTest.moc"
