// Where document windows go in the client area: Tile and Cascade fit them into
// what the area gives, and each new window takes the next cascade place that
// keeps it inside the area.

#include "MainWindowFixture.h"

#include <QScrollBar>

#include <set>
#include <utility>
#include <vector>

namespace {

constexpr QSize kDesignedDocument(525, 334);

class WindowArrangementTest : public MainWindowTest {
protected:
    // The main window at `size` with `count` new documents in it.
    void openDocuments(QSize size, int count)
    {
        form->resize(size);
        QCoreApplication::processEvents();
        for (int i = 0; i < count; ++i)
            newDocument();
        QCoreApplication::processEvents();
    }

    QRect viewport() const { return form->Area().viewport()->rect(); }

    // Every document lies inside the area, so the area shows no scroll bar.
    void expectAllInside()
    {
        QCoreApplication::processEvents(); // the area sets its scroll bars on a posted event
        for (const TEditForm* document : form->Documents())
            EXPECT_TRUE(viewport().contains(document->geometry()))
                << testing::PrintToString(document->geometry()) << " outside " << testing::PrintToString(viewport());
        EXPECT_FALSE(form->Area().horizontalScrollBar()->isVisible());
        EXPECT_FALSE(form->Area().verticalScrollBar()->isVisible());
    }

    // From the top left, each window one step down and to the right of the one
    // before, or back at the top left; on at least `least` places.
    static void expectCascade(const QList<QMdiSubWindow*>& windows, std::size_t least)
    {
        ASSERT_FALSE(windows.empty());
        EXPECT_EQ(windows[0]->pos(), QPoint(0, 0));
        std::set<std::pair<int, int>> places;
        for (qsizetype i = 0; i < windows.size(); ++i) {
            places.emplace(windows[i]->x(), windows[i]->y());
            if (i == 0 || windows[i]->pos() == QPoint(0, 0))
                continue;
            const QPoint step = windows[i]->pos() - windows[i - 1]->pos();
            EXPECT_TRUE(step.x() > 0 && step.x() == step.y()) << "window " << i << " stepped " << step.x() << ',' << step.y();
        }
        EXPECT_GE(places.size(), least);
    }

    void closeAll()
    {
        for (TEditForm* document : form->Documents())
            document->close();
        settle();
    }
};

const struct Arrangement {
    const char* name;
    QSize window;
    int documents;
} kArrangements[] = {
    { "four in the designed window", { 544, 375 }, 4 },
    { "twelve in a 1000 x 850 window", { 1000, 850 }, 12 },
    { "six in a small window", { 420, 300 }, 6 },
};

TEST_F(WindowArrangementTest, TileFitsEveryDocumentIntoTheArea)
{
    for (const Arrangement& a : kArrangements) {
        SCOPED_TRACE(a.name);
        openDocuments(a.window, a.documents);
        form->Tile1Click();
        expectAllInside();
        closeAll();
    }
}

TEST_F(WindowArrangementTest, CascadeFitsEveryDocumentIntoTheAreaAtTheDesignedSizeWhereItCan)
{
    for (const Arrangement& a : kArrangements) {
        SCOPED_TRACE(a.name);
        openDocuments(a.window, a.documents);
        for (TEditForm* document : form->Documents())
            document->resize(150, 120); // Cascade sizes them afresh
        // The first one in front: the stacking order is no longer the order of creation.
        form->Area().setActiveSubWindow(form->Documents()[0]);
        form->Cascade1Click();
        expectAllInside();
        const QList<QMdiSubWindow*> stacked = form->Area().subWindowList(QMdiArea::StackingOrder);
        expectCascade(stacked, 4);
        EXPECT_EQ(stacked.back(), form->ActiveDocument());
        closeAll();
    }
    // A large area holds the designed size with room to cascade.
    openDocuments({ 1000, 850 }, 3);
    form->Cascade1Click();
    for (const TEditForm* document : form->Documents())
        EXPECT_EQ(document->size(), kDesignedDocument);
}

TEST_F(WindowArrangementTest, EachNewDocumentTakesTheNextCascadePlaceInsideTheArea)
{
    for (const Arrangement& a : kArrangements) {
        SCOPED_TRACE(a.name);
        openDocuments(a.window, a.documents);
        expectAllInside();
        expectCascade(form->Area().subWindowList(), 4);
        closeAll();
    }
    // Twelve in a large window: twelve places, each at the designed size.
    openDocuments({ 1000, 850 }, 12);
    expectCascade(form->Area().subWindowList(), 12);
    for (const TEditForm* document : form->Documents())
        EXPECT_EQ(document->size(), kDesignedDocument);
}

TEST_F(WindowArrangementTest, ANewDocumentAfterTheLastClosedStartsAtTheTopLeft)
{
    openDocuments({ 1000, 850 }, 3);
    closeAll();
    EXPECT_EQ(newDocument().pos(), QPoint(0, 0));
}

} // namespace
