// Proportional resizing of the main window's controls.
#include "mainwindow/controltable.h"
#include "mainwindow/datagrid.h"
#include "mainwindow/resize.h"
#include "support/appdriver.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"
#include "widgets/twips.h"

#include <QApplication>
#include <QTest>

#include <cmath>

using namespace tallowby;
using namespace tallowby::test;

namespace {

// Design inner size of the main window in twips. After Resize::restart, a first ResizeControls
// call with these values only stores them. twipsToPixels of them is the client size a freshly
// opened session shows.
constexpr double kDesignWidth = 8865;
constexpr double kDesignHeight = 5775;

// Each design control's place: Left, Top, Width, Height, or a line's X1, Y1, X2, Y2.
using Places = QMap<QString, QList<double>>;

// Reads each control's current place in mainWindowDesign order: boxes in twips through twipsPlace,
// lines from their X1..Y2 properties. A design control with no widget stops the whole run through
// qFatal instead of failing one test.
Places placesOf(const frmQuillmoor* w) {
    Places out;
    for (const ControlDesign& d : mainWindowDesign()) {
        const QWidget* c = control(w, d.name);
        if (!c)
            qFatal("no control %s", d.name);
        // A line's four slots hold its ends, so designScaled's left, top, width and height scaling
        // is compared against X1 by sx, Y1 by sy, X2 by sx and Y2 by sy.
        if (d.kind == ControlKind::Line) {
            out[QLatin1String(d.name)] = {
                c->property("X1").toDouble(), c->property("Y1").toDouble(),
                c->property("X2").toDouble(), c->property("Y2").toDouble()};
        } else {
            const QRectF p = twipsPlace(c);
            out[QLatin1String(d.name)] = {p.x(), p.y(), p.width(), p.height()};
        }
    }
    return out;
}

// The design layout scaled across by sx and down by sy.
Places designScaled(double sx, double sy) {
    Places out;
    for (const ControlDesign& d : mainWindowDesign())
        out[QLatin1String(d.name)] = {d.left * sx, d.top * sy, d.width * sx, d.height * sy};
    return out;
}

// Names the first control whose place differs, with both values; empty when all agree.
QString firstDifference(const Places& actual, const Places& expected) {
    // Walks the expected names only; a name absent from actual yields an empty list whose value(i)
    // is 0. The 1e-6 tolerance absorbs floating error from repeated scaling, and 17 significant
    // digits in the message keep values that differ only in their last bits apart.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QList<double> a = actual.value(it.key());
        for (int i = 0; i < 4; ++i) {
            if (std::abs(a.value(i) - it.value()[i]) > 1e-6)
                return QStringLiteral("%1[%2]: %3, expected %4")
                    .arg(it.key())
                    .arg(i)
                    .arg(a.value(i), 0, 'g', 17)
                    .arg(it.value()[i], 0, 'g', 17);
        }
    }
    return {};
}

QSize clientSize(const frmQuillmoor* w) {
    return w->centralWidget()->size();
}

// Changes the window's size so that its inner area grows by the given pixels.
void growClient(frmQuillmoor* w, int dx, int dy) {
    // Assumes the frame around the central widget keeps its size, so the inner area grows by
    // exactly dx and dy. processEvents lets the queued resize events run before places are read.
    w->resize(w->width() + dx, w->height() + dy);
    QCoreApplication::processEvents();
}

} // namespace

// The first four slots drive whole sessions through AppDriver and real window resizes. The rest
// call Resize::ResizeControls directly on a bare window, after Resize::restart, because the
// remembered width and height are read from Resize itself rather than from a window.
class ResizeTest : public QObject {
    Q_OBJECT
private slots:
    void widerWindowDoublesLeftsAndWidthsOnly();
    void hiddenPanelOpenedAfterResizeShowsScaledLayout();
    void minimisingAndRestoringMovesNothing();
    void reloadedWindowStartsFromDesignLayout();

    void tallerWindowScalesTopsHeightsAndLineEnds();
    void firstCallOnlyRemembers();
    void eachCallScalesThePlacesOfTheLast();
    void rememberedSizeRoundsHalfToEven_data();
    void rememberedSizeRoundsHalfToEven();
    void emptyInnerAreaIsIgnored_data();
    void emptyInnerAreaIsIgnored();
};

// Growing the inner area by its own width scales by 2 across and 1 down, so only lefts and widths
// change; for example, Toolbar1's width becomes 2 × 8865 = 17730 twips.
void ResizeTest::widerWindowDoublesLeftsAndWidthsOnly() {
    LeagueFolder league;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QCoreApplication::processEvents();
    const QSize design(twipsToPixels(kDesignWidth), twipsToPixels(kDesignHeight));
    QCOMPARE(clientSize(w), design);
    QCOMPARE(firstDifference(placesOf(w), designScaled(1, 1)), QString());

    growClient(w, design.width(), 0);
    QCOMPARE(clientSize(w), QSize(2 * design.width(), design.height()));
    QCOMPARE(firstDifference(placesOf(w), designScaled(2, 1)), QString());
    // The widgets stand where their places say.
    QCOMPARE(gridOf(w)->geometry(), twipsRect(240, 960, 17310, 3375));
    QCOMPARE(control(w, "Toolbar1")->geometry(), twipsRect(0, 0, 17730, 660));
    QCOMPARE(control(w, "Text1")->geometry(), twipsRect(240, 480, 1470, 285));
}

// Demo content gives the grid a cell to click. fmWeekly is hidden while the window doubles both
// ways, yet shows scaled places once opened, so resizing has to reach hidden controls too.
void ResizeTest::hiddenPanelOpenedAfterResizeShowsScaledLayout() {
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QCoreApplication::processEvents();
    // Both arguments are read before the resize, so each equals the original inner size and the
    // window doubles in each direction.
    growClient(w, clientSize(w).width(), clientSize(w).height());

    app.clickCell(0, 0); // opens Edit Weekly on the week clicked
    QWidget* panel = control(w, "fmWeekly");
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->geometry(), twipsRect(6720, 2400, 9870, 2910));
    QCOMPARE(control(w, "Toolbar2")->geometry(), twipsRect(2880, 1920, 4110, 780));
    QCOMPARE(control(w, "Text3")->geometry(), twipsRect(7920, 960, 1470, 570));
}

void ResizeTest::minimisingAndRestoringMovesNothing() {
    LeagueFolder league;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QCoreApplication::processEvents();
    growClient(w, 100, 40);
    const Places before = placesOf(w);
    const QSize size = w->size();
    const qint32 remembered = Resize::rememberedWidth();

    // Some window systems shrink a minimised window's inner area to nothing.
    w->showMinimized();
    // Shrinking to a third while minimised gives a tiny or empty inner area. Neither the places
    // nor the remembered width may follow it, so that restoring scales from the same size as
    // before.
    w->resize(size / 3);
    QCoreApplication::processEvents();
    QVERIFY(w->isMinimized());
    QCOMPARE(firstDifference(placesOf(w), before), QString());
    QCOMPARE(Resize::rememberedWidth(), remembered);

    // The size is set back before showNormal so the restored window returns to exactly the size
    // the places were measured at.
    w->resize(size);
    w->showNormal();
    QCoreApplication::processEvents();
    QVERIFY(!w->isMinimized());
    QCOMPARE(firstDifference(placesOf(w), before), QString());
    QCOMPARE(Resize::rememberedWidth(), remembered);
}

// The first window is left at double width. The second must open at design places and, when only
// its height doubles, scale by 1 across. That holds only if its remembered size was taken afresh
// rather than kept at the first window's 17730.
void ResizeTest::reloadedWindowStartsFromDesignLayout() {
    LeagueFolder league;
    AppDriver app;
    frmQuillmoor* first = app.openSession(SessionId::Summer);
    QCoreApplication::processEvents();
    growClient(first, clientSize(first).width(), 0);
    QCOMPARE(firstDifference(placesOf(first), designScaled(2, 1)), QString());

    first->changeSession();
    frmQuillmoor* second = app.openSession(SessionId::Fall);
    QCoreApplication::processEvents();
    QVERIFY(second != nullptr);
    QCOMPARE(second->windowTitle(), QStringLiteral("Tallowby Fall Session"));
    QCOMPARE(firstDifference(placesOf(second), designScaled(1, 1)), QString());

    growClient(second, 0, clientSize(second).height());
    QCOMPARE(firstDifference(placesOf(second), designScaled(1, 2)), QString());
}

// Scaling by 1.5 down moves Line1's ends from Y1 3000 and Y2 2280 to 4500 and 3420, while X stays
// 120. The drawn widget's top sits at the upper end, Y2.
void ResizeTest::tallerWindowScalesTopsHeightsAndLineEnds() {
    frmQuillmoor w;
    Resize::restart();
    Resize::ResizeControls(&w, kDesignWidth, kDesignHeight);
    Resize::ResizeControls(&w, kDesignWidth, kDesignHeight * 1.5);
    const Places after = placesOf(&w);
    QCOMPARE(firstDifference(after, designScaled(1, 1.5)), QString());
    // The line is scaled by its ends, and drawn where they are.
    QCOMPARE(after["Line1"], (QList<double>{120, 4500, 120, 3420}));
    QCOMPARE(control(w, "Line1")->geometry().top(), twipsToPixels(3420));
}

// After restart, the first call moves nothing and only stores the size given: 3 × 8865 = 26595 and
// 2 × 5775 = 11550.
void ResizeTest::firstCallOnlyRemembers() {
    frmQuillmoor w;
    Resize::restart();
    Resize::ResizeControls(&w, 3 * kDesignWidth, 2 * kDesignHeight);
    QCOMPARE(firstDifference(placesOf(&w), designScaled(1, 1)), QString());
    QCOMPARE(Resize::rememberedWidth(), 26595);
    QCOMPARE(Resize::rememberedHeight(), 11550);
}

// Factors apply to the last call's size: 17730/8865 = 2, then 26595/17730 = 1.5 across and 4 down,
// compounding to 3 and 4. Going back to 8865 by 5775 divides by 3 and 4, returning to design.
void ResizeTest::eachCallScalesThePlacesOfTheLast() {
    frmQuillmoor w;
    Resize::restart();
    Resize::ResizeControls(&w, kDesignWidth, kDesignHeight);
    Resize::ResizeControls(&w, 2 * kDesignWidth, kDesignHeight);
    Resize::ResizeControls(&w, 3 * kDesignWidth, 4 * kDesignHeight);
    QCOMPARE(firstDifference(placesOf(&w), designScaled(3, 4)), QString());
    Resize::ResizeControls(&w, kDesignWidth, kDesignHeight);
    QCOMPARE(firstDifference(placesOf(&w), designScaled(1, 1)), QString());
}

// The remembered size is a qint32 rounded half to even. 8864.5 stays 8864, 8865.5 becomes 8866 and
// 1.5 becomes 2; other fractions round to nearest.
void ResizeTest::rememberedSizeRoundsHalfToEven_data() {
    QTest::addColumn<double>("inner");
    QTest::addColumn<qint32>("remembered");
    QTest::newRow("half below even") << 8864.5 << 8864;
    QTest::newRow("half above odd") << 8865.5 << 8866;
    QTest::newRow("under half") << 8865.49 << 8865;
    QTest::newRow("over half") << 8864.51 << 8865;
    QTest::newRow("whole") << 8865.0 << 8865;
    QTest::newRow("one and a half") << 1.5 << 2;
}

void ResizeTest::rememberedSizeRoundsHalfToEven() {
    QFETCH(double, inner);
    QFETCH(qint32, remembered);
    frmQuillmoor w;
    Resize::restart();
    Resize::ResizeControls(&w, inner, inner);
    QCOMPARE(Resize::rememberedWidth(), remembered);
    QCOMPARE(Resize::rememberedHeight(), remembered);

    // The next call scales from the rounded size, not from the size measured.
    Resize::ResizeControls(&w, 2.0 * remembered, 2.0 * remembered);
    QCOMPARE(firstDifference(placesOf(&w), designScaled(2, 2)), QString());
}

void ResizeTest::emptyInnerAreaIsIgnored_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::newRow("no width") << 0.0 << kDesignHeight;
    QTest::newRow("no height") << kDesignWidth << 0.0;
    QTest::newRow("neither") << 0.0 << 0.0;
    // 0.4 counts as empty because it rounds to 0.
    QTest::newRow("less than half a twip") << 0.4 << kDesignHeight;
}

// A window dragged to nothing and back comes back whole.
void ResizeTest::emptyInnerAreaIsIgnored() {
    QFETCH(double, width);
    QFETCH(double, height);
    frmQuillmoor w;
    Resize::restart();
    Resize::ResizeControls(&w, kDesignWidth, kDesignHeight);
    // An empty side leaves places at design and the remembered size at 8865 by 5775, so the
    // following doubling is scaled from those.
    Resize::ResizeControls(&w, width, height);
    QCOMPARE(firstDifference(placesOf(&w), designScaled(1, 1)), QString());
    QCOMPARE(Resize::rememberedWidth(), 8865);
    QCOMPARE(Resize::rememberedHeight(), 5775);

    Resize::ResizeControls(&w, 2 * kDesignWidth, kDesignHeight);
    QCOMPARE(firstDifference(placesOf(&w), designScaled(2, 1)), QString());
}

QTEST_MAIN(ResizeTest)
#include "test_resize.moc"
