// The program by keyboard alone, and as a screen reader reads it.
#include "dialogs/frmsplash.h"
#include "dialogs/helpwindow.h"
#include "mainwindow/datagrid.h"
#include "support/appdriver.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace tallowby;
using namespace tallowby::test;

namespace {

QWidget* focused(QWidget* window) {
    return QApplication::focusWidget() ? QApplication::focusWidget() : window;
}

void press(QWidget* window, QKeyCombination key) {
    QTest::keyClick(focused(window), key.key(), key.keyboardModifiers());
}

// Types the text where the focus is, one key event per character.
void typeHere(QWidget* window, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, focused(window), Qt::Key_unknown, QString(c),
                            {});
}

// Presses Tab until the focus is on the target; false when a round of the window never gets
// there.
bool tabTo(QWidget* window, QWidget* target) {
    for (int i = 0; i < 80; ++i) {
        QWidget* now = QApplication::focusWidget();
        // A drop-down list's text part is the list to the user.
        if (now == target || (now && now->parentWidget() == target))
            return true;
        press(window, Qt::Key_Tab);
    }
    return false;
}

QToolButton* panelButton(frmQuillmoor* w, const QString& toolbar, const char* key) {
    return w->findChild<QToolBar*>(toolbar)->findChild<QToolButton*>(QLatin1String(key));
}

// What a screen reader says a control is.
QString readAs(QWidget* control) {
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void keyboardAloneWorksEachPanel_data();
    void keyboardAloneWorksEachPanel();
    void fieldsButtonsAndFiguresReadAsTheirCaptions();
    void selectSessionTakesAScreenReadersToggle();
    void windowsAndChartsSayWhatTheyAre();
    void everyPartIsNamed();
    void everyMenuItemReadsByItsCaption();
};

void AccessibilityTest::keyboardAloneWorksEachPanel_data() {
    QTest::addColumn<QString>("open");    // menu keys after Alt, or "grid"
    QTest::addColumn<QString>("toolbar"); // the panel's
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("deleteQuestion");
    QTest::addColumn<QStringList>("afterDelete");
    QTest::addColumn<QString>("addBy");
    QTest::addColumn<QStringList>("fields"); // typed in reading order, Enter between them
    QTest::addColumn<QString>("saveBy");
    QTest::addColumn<QStringList>("afterSave");

    QTest::newRow("Edit Weekly") << "OE"
                                 << "Toolbar2"
                                 << "fmWeekly"
                                 << "SELECT * FROM WeeklyMon ORDER BY Week"
                                 << "Are you sure you want to delete week 1 ?"
                                 << QStringList{"2|Jets|12"} << "Tab Space"
                                 << QStringList{"3", "Owls", "9"} << "Enter"
                                 << QStringList{"2|Jets|12", "3|Owls|9"};
    QTest::newRow("Edit Games")
        << "grid"
        << "Toolbar3"
        << "Frame2"
        << "SELECT Match, Player, Opponent, Race, WinLose, Rating, OPRating, Score, Week "
           "FROM Monday ORDER BY Match"
        << "Are you sure you want to delete Al ?" << QStringList{"2|Bo|Opp|3/3|L|5|5|0|1"}
        << "Ctrl+Shift+N" << QStringList{"3", "Cy", "Owls", "3/3", "W", "6", "4", "3", "1"}
        << "Tab Enter" << QStringList{"2|Bo|Opp|3/3|L|5|5|0|1", "3|Cy|Owls|3/3|W|6|4|3|1"};
    QTest::newRow("Add/Edit Players")
        << "OA"
        << "Toolbar4"
        << "fmPlayers"
        << "SELECT * FROM Players ORDER BY Players"
        << "Are you sure you want to delete Al ?" << QStringList{"Bo"} << "Tab Enter"
        << QStringList{"Cy"} << "Ctrl+S" << QStringList{"Bo", "Cy"};
}

// Open a panel, delete, add, save and hide with keys only: Tab reaches each button, Space and
// Enter press it, the keys in the tool tips work, and Enter walks the fields.
void AccessibilityTest::keyboardAloneWorksEachPanel() {
    QFETCH(QString, open);
    QFETCH(QString, toolbar);
    QFETCH(QString, panel);
    QFETCH(QString, query);
    QFETCH(QString, deleteQuestion);
    QFETCH(QStringList, afterDelete);
    QFETCH(QString, addBy);
    QFETCH(QStringList, fields);
    QFETCH(QString, saveBy);
    QFETCH(QStringList, afterSave);
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1','Sharks',10)");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('2','Jets',12)");
    league.exec(SessionId::Summer, "INSERT INTO Monday VALUES (1,'Al',5,'Opp',4,'3/3',2,'W','1')");
    league.exec(SessionId::Summer, "INSERT INTO Monday VALUES (2,'Bo',5,'Opp',5,'3/3',0,'L','1')");
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al')");
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Bo')");
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));

    if (open == QLatin1String("grid")) {
        // Enter on week 1 shows its matches; Space on Al's row opens his match.
        QVERIFY(tabTo(w, gridOf(w)));
        press(w, Qt::CTRL | Qt::Key_Home);
        press(w, Qt::Key_Return);
        press(w, Qt::CTRL | Qt::Key_Home);
        press(w, Qt::Key_Space);
    } else {
        press(w, Qt::ALT | Qt::Key(open.at(0).unicode()));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key(open.at(1).unicode()));
    }
    QVERIFY(control(w, panel.toLatin1())->isVisible());

    QVERIFY(tabTo(w, panelButton(w, toolbar, "Delete")));
    const qsizetype asked = prompts.messages.size();
    prompts.expectMessage(Answer::Ok);
    // Week 1 has matches: a second question offers them too; No keeps them.
    if (toolbar == QLatin1String("Toolbar2"))
        prompts.expectMessage(Answer::No);
    press(w, Qt::Key_Return);
    QCOMPARE(prompts.messages.value(asked).text, deleteQuestion);
    QCOMPARE(league.rows(SessionId::Summer, query), afterDelete);

    if (addBy == QLatin1String("Ctrl+Shift+N")) {
        press(w, Qt::CTRL | Qt::SHIFT | Qt::Key_N);
    } else {
        QVERIFY(tabTo(w, panelButton(w, toolbar, "Add")));
        press(w, addBy.endsWith(QLatin1String("Space")) ? Qt::Key_Space : Qt::Key_Return);
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            press(w, Qt::Key_Return);
        typeHere(w, fields.at(i));
    }
    if (toolbar == QLatin1String("Toolbar3"))
        prompts.expectMessage(Answer::Yes); // "You entered Week number 1 is this correct?"
    if (saveBy == QLatin1String("Enter")) {
        press(w, Qt::Key_Return);
    } else if (saveBy == QLatin1String("Ctrl+S")) {
        press(w, Qt::CTRL | Qt::Key_S);
    } else {
        QVERIFY(tabTo(w, panelButton(w, toolbar, "Save")));
        press(w, Qt::Key_Return);
    }
    QCOMPARE(league.rows(SessionId::Summer, query), afterSave);

    QVERIFY(tabTo(w, panelButton(w, toolbar, "Hide")));
    press(w, Qt::Key_Space);
    QVERIFY(!control(w, panel.toLatin1())->isVisible());
    QVERIFY(prompts.allAnswered());
    QVERIFY(prompts.unexpected.isEmpty());
}

// Each field reads as the caption beside it, each panel button as its command with its key, each
// figure with its caption in front.
void AccessibilityTest::fieldsButtonsAndFiguresReadAsTheirCaptions() {
    LeagueFolder league;
    fillCountedMonday(league);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    // A field with a text of its own still reads as its caption.
    app.doubleClickCell(0, 0);
    app.clickCell(0, 1);
    QCOMPARE(control<QComboBox>(w, "Combo2")->currentText(), QStringLiteral("W"));
    control<QComboBox>(w, "Combo1")->setCurrentIndex(0);

    QStringList fields;
    for (const char* name :
         {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text10",
          "Combo2", "Text12", "cmdPrev", "Text14", "cmdNext", "Combo1", "MSFlexGrid1"})
        fields << readAs(control(w, name));
    QCOMPARE(fields, (QStringList{"Week", "Opponent", "Score", "Match", "Player", "Rating",
                                  "Opponent", "Op Rating", "Race", "Score", "Win/Lose", "Week",
                                  "Previous", "Players", "Next", "Team Players", "Results"}));

    // A list read by its caption still gives its text, its items and its text part, says what it
    // is labelled by, and opens and closes at a reader's request.
    for (const char* name : {"Combo2", "Combo1"}) {
        auto* combo = control<QComboBox>(w, name);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(combo);
        QCOMPARE(a->role(), QAccessible::ComboBox);
        QVERIFY2(!combo->currentText().isEmpty(), name);
        QCOMPARE(a->text(QAccessible::Value), combo->currentText());
        const auto labels = a->relations(QAccessible::Label);
        QVERIFY2(!labels.isEmpty(), name);
        QCOMPARE(labels.first().first->text(QAccessible::Name), a->text(QAccessible::Name));
        QCOMPARE(a->childCount(), 2);
        QCOMPARE(a->child(0)->object(), combo->view());
        QCOMPARE(a->child(1)->object(), combo->lineEdit());
        QCOMPARE(a->indexOfChild(a->child(1)), 1);
        QAccessibleActionInterface* actions = a->actionInterface();
        QVERIFY2(actions, name);
        actions->doAction(QAccessibleActionInterface::showMenuAction());
        QVERIFY2(combo->view()->isVisible(), name);
        actions->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY2(!combo->view()->isVisible(), name);
    }

    for (const char* bar : {"Toolbar2", "Toolbar3", "Toolbar4"}) {
        QStringList buttons;
        for (const char* key : {"Add", "Save", "Delete", "Hide"}) {
            QAccessibleInterface* a =
                QAccessible::queryAccessibleInterface(panelButton(w, QLatin1String(bar), key));
            buttons << a->text(QAccessible::Name) + " / " + a->text(QAccessible::Description);
        }
        QCOMPARE(buttons, (QStringList{"Add / Add (Ctrl+Shift+N)", "Save / Save (Ctrl+S)",
                                       "Delete / Delete", "Hide / Hide"}));
    }

    const char* const figureNames[] = {"Label5",  "Label29", "Label23", "Label24", "Label25",
                                       "Label26", "Label27", "Label28", "Label33", "Label31"};
    const auto figures = [&] {
        QStringList read;
        for (const char* name : figureNames)
            read << readAs(control(w, name));
        return read;
    };
    AppDriver::click(control(w, "Toolbar1"), "Weekly");
    QCOMPARE(figures().first(), QStringLiteral("Team Points")); // blank until counted
    AppDriver::click(w, "Command1");
    AppDriver::click(w, "cmdPoints");
    AppDriver::click(control(w, "Toolbar1"), "Points"); // over the player's matches
    QCOMPARE(figures(), (QStringList{"Team Points 24", "Avg 2.667", "Win 3", "Lose 6",
                                     "Percent 33.333", "% Equal 33.333", "% Higher 33.333",
                                     "% Lower 33.333", "Total Points 24", "per/Match 2.6667"}));
    // Each figure is reached by Tab like a field, and, being read rather than typed, shows no
    // text caret when it has the focus.
    for (const char* name : figureNames) {
        QVERIFY2(control(w, name)->focusPolicy() & Qt::TabFocus, name);
        QVERIFY2(!(label(w, name)->textInteractionFlags() & Qt::TextSelectableByKeyboard), name);
    }
}

// Voice control and switch access set an option by the reader's toggle, not by a click: that is
// a choice too. The reader lists the options as they stand, top to bottom.
void AccessibilityTest::selectSessionTakesAScreenReadersToggle() {
    LeagueFolder league;
    AppDriver app;
    OpenDialog* dialog = app.dialog();
    QVERIFY(dialog && dialog->isVisible());
    QAccessibleInterface* d = QAccessible::queryAccessibleInterface(dialog);
    QStringList parts;
    for (int i = 0; i < d->childCount(); ++i)
        parts << d->child(i)->text(QAccessible::Name);
    QCOMPARE(parts.mid(1),
             (QStringList{"Summer Session", "Fall Session", "Spring Session", "OK", "Exit"}));

    auto* ok = dialog->findChild<QWidget*>(QStringLiteral("OKButton"));
    QVERIFY(!ok->isEnabled());
    auto* fall = dialog->findChild<QRadioButton*>(QStringLiteral("Option3"));
    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(fall)->actionInterface();
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(fall->isChecked());
    QVERIFY(ok->isEnabled());
    QCOMPARE(dialog->chosenSession(), SessionId::Fall);
}

namespace {

// Tab from the control named, round the window: whatever it stops on says what it is.
void everyTabStopHasAName(QWidget* window, const char* from) {
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->findChild<QWidget*>(QLatin1String(from))->setFocus();
    QWidget* first = QApplication::focusWidget();
    for (int i = 0; i < 20; ++i) {
        QWidget* stop = QApplication::focusWidget();
        QVERIFY(stop && window->isAncestorOf(stop));
        QVERIFY2(!QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name).isEmpty(),
                 qPrintable(stop->objectName()));
        QTest::keyClick(stop, Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
    }
}

} // namespace

void AccessibilityTest::windowsAndChartsSayWhatTheyAre() {
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    HelpWindow* help = HelpWindow::showHelp();
    QCOMPARE(QAccessible::queryAccessibleInterface(help)->role(), QAccessible::Window);
    everyTabStopHasAName(help, "helpBrowser");
    if (QTest::currentTestFailed())
        return;
    help->close();

    w->findChild<QAction*>(QStringLiteral("mnuOverview"))->trigger();
    auto* overview = w->findChild<QWidget*>(QStringLiteral("frmOverview"));
    QVERIFY(overview && overview->isVisible());
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(overview);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), overview->windowTitle());
    QAccessibleInterface* table =
        QAccessible::queryAccessibleInterface(overview->findChild<QWidget*>("tblStandings"));
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Standings"));
    everyTabStopHasAName(overview, "tblStandings");
    if (QTest::currentTestFailed())
        return;
    for (const char* name : {"chartTeam", "chartPlayer"}) {
        QAccessibleInterface* chart =
            QAccessible::queryAccessibleInterface(overview->findChild<QWidget*>(name));
        QCOMPARE(chart->role(), QAccessible::Chart);
        QVERIFY2(!chart->text(QAccessible::Name).isEmpty(), name);
        QVERIFY2(chart->text(QAccessible::Description).contains(QLatin1String("standings")) ||
                     chart->text(QAccessible::Description).contains(QLatin1String("grid")),
                 name);
    }
    overview->close();
}

// The parts a screen reader meets besides the tab stops: the grid's row headers, the overview's
// divider and scroll bars, its player chart (after the player it shows), and every part of the
// About window, which has a title though it shows none.
void AccessibilityTest::everyPartIsNamed() {
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(gridOf(w));
    QStringList rowHeaders;
    for (int i = 0; i < grid->childCount(); ++i) {
        QAccessibleInterface* part = grid->child(i);
        if (part && part->role() == QAccessible::RowHeader)
            rowHeaders << part->text(QAccessible::Name);
    }
    QCOMPARE(rowHeaders.size(), static_cast<qsizetype>(app.gridRows().size()));
    QCOMPARE(rowHeaders.first(), QStringLiteral("Row 1"));
    QCOMPARE(readAs(gridOf(w)->verticalHeader()), QStringLiteral("Row headers"));

    auto* roster = control<QComboBox>(w, "Combo1");
    roster->setCurrentIndex(1);
    w->findChild<QAction*>(QStringLiteral("mnuOverview"))->trigger();
    auto* overview = w->findChild<QWidget*>(QStringLiteral("frmOverview"));
    QVERIFY(overview && overview->isVisible());
    auto* split = overview->findChild<QSplitter*>();
    QVERIFY(split);
    auto* charts = overview->findChild<QScrollArea*>(QStringLiteral("scrCharts"));
    for (QWidget* part : {static_cast<QWidget*>(split), static_cast<QWidget*>(split->handle(1)),
                          static_cast<QWidget*>(charts->verticalScrollBar())})
        QVERIFY2(!readAs(part).isEmpty(), part->metaObject()->className());
    QVERIFY2(readAs(overview->findChild<QWidget*>(QStringLiteral("chartPlayer")))
                 .contains(roster->currentText()),
             qPrintable(readAs(overview->findChild<QWidget*>(QStringLiteral("chartPlayer")))));
    overview->close();

    frmSplash* about = frmSplash::showWindow();
    QVERIFY(!about->windowTitle().isEmpty());
    QCOMPARE(QAccessible::queryAccessibleInterface(about)->text(QAccessible::Name),
             about->windowTitle());
    for (QWidget* part : about->findChildren<QWidget*>())
        QVERIFY2(!readAs(part).isEmpty(), qPrintable(part->objectName()));
    about->hide();
}

namespace {

// The items under a menu item of a reader's tree, as "Menu > Item" paths, separators left out.
void readMenuItems(QAccessibleInterface* item, const QString& path, QStringList* out) {
    for (int i = 0; i < item->childCount(); ++i) {
        QAccessibleInterface* child = item->child(i);
        if (!child)
            continue;
        if (child->role() == QAccessible::PopupMenu) {
            // The menu itself, as a reader enters it from its item: named, with its items in it.
            QVERIFY2(child->text(QAccessible::Name) == path.section(QLatin1String(" > "), -1),
                     qPrintable(path + QLatin1String(": ") + child->text(QAccessible::Name)));
            readMenuItems(child, path, out);
        } else if (child->role() == QAccessible::MenuItem) {
            const QString name = child->text(QAccessible::Name);
            const QString here = path.isEmpty() ? name : path + QLatin1String(" > ") + name;
            out->append(here);
            readMenuItems(child, here, out);
        }
    }
}

} // namespace

// A screen reader walks from the window to its menu bar and into every menu: each item reads as
// its caption, and each menu is a menu of its items, not an empty frame.
void AccessibilityTest::everyMenuItemReadsByItsCaption() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral("accessible")));
    LeagueFolder league;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w);
    QAccessibleInterface* bar = nullptr;
    for (int i = 0; i < window->childCount() && !bar; ++i) {
        if (window->child(i) && window->child(i)->role() == QAccessible::MenuBar)
            bar = window->child(i);
    }
    QVERIFY(bar);
    QStringList items;
    readMenuItems(bar, QString(), &items);
    QCOMPARE(items, (QStringList{"File",
                                 "File > Print",
                                 "File > Print > Print Weekly Report",
                                 "File > Print > Print Player Report",
                                 "File > Print > Print Match Results",
                                 "File > Print > Scoring Form",
                                 "File > Exit",
                                 "Edit",
                                 "Edit > Undo",
                                 "Edit > Redo",
                                 "Options",
                                 "Options > Weekly View",
                                 "Options > Edit Weekly",
                                 "Options > Team Points",
                                 "Options > Backup Session",
                                 "Options > Restore Session",
                                 "Options > Clear Session",
                                 "Options > Add/Edit Players",
                                 "Options > Change Session",
                                 "Season",
                                 "Season > Match Night...",
                                 "Season > Overview",
                                 "Season > Player Careers...",
                                 "Season > Line-up...",
                                 "Season > Export to CSV...",
                                 "Season > Archive Session...",
                                 "Season > League Rules...",
                                 "Help",
                                 "Help > Contents",
                                 "Help > About"}));
    // A menu read on its own, as a reader meets it when it opens, is the same menu.
    auto* options = w->findChild<QMenu*>(QStringLiteral("mnuOptions"));
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(options);
    QCOMPARE(menu->role(), QAccessible::PopupMenu);
    QCOMPARE(menu->childCount(), options->actions().size());
    // Restore Session is reachable only here: the reader can press it.
    QAccessibleInterface* restore = nullptr;
    for (int i = 0; i < menu->childCount(); ++i) {
        if (menu->child(i)->text(QAccessible::Name) == QLatin1String("Restore Session"))
            restore = menu->child(i);
    }
    QVERIFY(restore && restore->actionInterface());
    QVERIFY(restore->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
}

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
