// The menu bar, the main toolbar, their dispatch to the commands, and the toolbar images.
#include "mainwindow/commands.h"
#include "mainwindow/icons.h"
#include "support/appdriver.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace tallowby;
using namespace tallowby::test;

namespace {

// A caption without its access-key marker, as the design gives it.
QString captionOf(QString text) {
    // Takes the text by value and removes every ampersand from that copy, so "&File" reads back as
    // "File" and the action's own text is left alone.
    return text.remove(QLatin1Char('&'));
}

// Every menu of the bar, the submenus included.
QList<QMenu*> allMenus(const QList<QAction*>& actions) {
    // Collects the menus depth first, each menu followed at once by its own submenus, so File's
    // Print submenu comes before Edit. Actions without a menu add nothing.
    QList<QMenu*> out;
    for (const QAction* a : actions) {
        if (a->menu()) {
            out << a->menu();
            out << allMenus(a->menu()->actions());
        }
    }
    return out;
}

// A menu tree read back as "depth|objectName|caption"; a separator's caption is "-".
void readMenu(const QList<QAction*>& actions, int depth, QStringList* out) {
    // Walks the tree in pre-order: each action's line comes before the lines of its submenu, at
    // one depth deeper. That gives "0|mnuFile|File", then "1|mainPrint|Print", then
    // "2|mnuPrint|Print Weekly Report". Top-level menu actions carry the menu's name as their
    // objectName.
    for (const QAction* a : actions) {
        out->append(QStringLiteral("%1|%2|%3")
                        .arg(depth)
                        .arg(a->objectName(),
                             a->isSeparator() ? QStringLiteral("-") : captionOf(a->text())));
        if (a->menu())
            readMenu(a->menu()->actions(), depth + 1, out);
    }
}

// Flattens the tree in the same pre-order as readMenu. The result keeps separators and the actions
// that open submenus, so each caller filters out what it does not want.
QList<QAction*> allMenuActions(const QList<QAction*>& actions) {
    QList<QAction*> out;
    for (QAction* a : actions) {
        out << a;
        if (a->menu())
            out << allMenuActions(a->menu()->actions());
    }
    return out;
}

QImage render(const QIcon& icon, int size) {
    // Converts to ARGB32 so that renders of different icons, or of one icon at different sizes,
    // are compared pixel by pixel in one common format.
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Every command a click reaches, and how, with the window's work on it held back.
struct Recorder {
    // Only the leaf items are wired: separators and submenu actions are skipped. Each leaf loses
    // the connections whose receiver is the window itself, so the window's slots no longer run.
    // Connections to any other receiver stay in place. Passing w as the lambda's context ties the
    // new connection's life to the window.
    explicit Recorder(frmQuillmoor* w) {
        const Commands* commands = w->findChild<Commands*>();
        for (QAction* a : allMenuActions(w->menuBar()->actions())) {
            if (a->isSeparator() || a->menu())
                continue;
            QObject::disconnect(a, nullptr, w, nullptr);
            // Commands::quiet() is read when the item fires, not when it is wired. A toolbar click
            // therefore records, for example, "mnuPrint (quiet)", and a menu or shortcut run of
            // the same item records "mnuPrint (menu)".
            QObject::connect(a, &QAction::triggered, w, [this, a, commands] {
                reached << a->objectName() + (commands->quiet() ? QStringLiteral(" (quiet)")
                                                                : QStringLiteral(" (menu)"));
            });
        }
    }
    // One entry per trigger, in the order they happened. Tests compare the whole list, so both an
    // extra run and a missing run fail.
    QStringList reached;
};

QToolBar* toolbar(frmQuillmoor* w) {
    // The main toolbar, found by its design name.
    return control<QToolBar>(w, "Toolbar1");
}

} // namespace

class MenusTest : public QObject {
    Q_OBJECT
private slots:
    void menuTreeReadsBackAsDesigned();
    void menuItemsAreAllAvailable();
    void accessKeysAreUniqueInEachMenu();
    void keyboardReachesEveryMenuItem_data();
    void keyboardReachesEveryMenuItem();
    void shortcutsRunTheirCommands_data();
    void shortcutsRunTheirCommands();
    void toolbarHoldsItsItemsInOrder();
    void toolbarButton_data();
    void toolbarButton();
    void toolbarKeyRunsTheMenuItemsCommand_data();
    void toolbarKeyRunsTheMenuItemsCommand();
    void separatorsAndOtherKeysDoNothing();
    void weeklyViewFailureIsQuietOnlyFromTheToolbar();
    void weeklyFromTheToolbarShowsAllWeeksAgain();
    void changeSessionFromMenuAndToolbarShowsTheDialog();
    void imagesAreDistinctAndSharpAtAnySize();
};

void MenusTest::menuTreeReadsBackAsDesigned() {
    // Compares the whole tree line by line, so any item that is added, removed, renamed, reordered
    // or moved to another depth fails the comparison.
    frmQuillmoor w;
    QStringList tree;
    readMenu(w.menuBar()->actions(), 0, &tree);
    const QStringList expected{
        "0|mnuFile|File",
        "1|mainPrint|Print",
        "2|mnuPrint|Print Weekly Report",
        "2|mnuPrintPlayer|Print Player Report",
        "2|mnuMatch|Print Match Results",
        "2|mnuData|Scoring Form",
        "1|Sep1|-",
        "1|mnuExit|Exit",
        "0|mnuEdit|Edit",
        "1|mnuUndo|Undo",
        "1|mnuRedo|Redo",
        "0|mnuOptions|Options",
        "1|mnuWeeklyView|Weekly View",
        "1|mnuEditWeekly|Edit Weekly",
        "1|Sep2|-",
        "1|mnuPoints|Team Points",
        "1|Sep3|-",
        "1|mnuBackup|Backup Session",
        "1|mnuRestore|Restore Session",
        "1|mnuClear|Clear Session",
        "1|Sep4|-",
        "1|mnuPlayers|Add/Edit Players",
        "1|Sep5|-",
        "1|mnuSession|Change Session",
        "0|mnuSeason|Season",
        "1|mnuMatchNight|Match Night...",
        "1|mnuOverview|Overview",
        "1|mnuCareers|Player Careers...",
        "1|mnuLineup|Line-up...",
        "1|mnuExport|Export to CSV...",
        "1|mnuArchive|Archive Session...",
        "1|mnuLeagueRules|League Rules...",
        "0|mnuHelp|Help",
        "1|mnuContents|Contents",
        "1|mnuAbout|About",
    };
    QCOMPARE(tree, expected);
    // The submenus themselves carry their design names too.
    for (const char* name : {"mnuFile", "mainPrint", "mnuOptions", "mnuHelp"})
        QVERIFY2(w.findChild<QMenu*>(QLatin1String(name)), name);
}

void MenusTest::menuItemsAreAllAvailable() {
    frmQuillmoor w;
    // The Edit and Season menus are ours, with access keys and shortcuts of their own.
    QList<QAction*> designed = w.menuBar()->actions();
    // removeOne returns true only if the menu's action really sits on the bar, so each check also
    // proves that the menu is present at the top level.
    QVERIFY(designed.removeOne(w.findChild<QMenu*>("mnuSeason")->menuAction()));
    QVERIFY(designed.removeOne(w.findChild<QMenu*>("mnuEdit")->menuAction()));
    // The count covers separators and submenu actions too. File gives 8 (the menu, Print, its 4
    // items, Sep1, Exit), Options gives 13, and Help gives 3, which adds up to 24.
    const QList<QAction*> actions = allMenuActions(designed);
    QCOMPARE(actions.size(), 24);
    const QStringList withShortcut{"mnuWeeklyView", "mnuPrint", "mnuExit"};
    for (const QAction* a : actions) {
        const QByteArray name = a->objectName().toLatin1();
        // Works as an exclusive or: an action has a shortcut exactly when it is in the list. So
        // the three listed items must have one, and every other entry must have none, separators
        // and submenu actions included.
        QVERIFY2(a->shortcut().isEmpty() != withShortcut.contains(a->objectName()), name);
        QVERIFY2(a->isEnabled() && a->isVisible() && !a->isCheckable(), name);
        // With NoRole, Qt keeps every item where the design puts it on every platform, instead of
        // moving items such as About or Exit by their text.
        QVERIFY2(a->menuRole() == QAction::NoRole, name);
    }
}

// Each menu and item has one access key, and no two in a menu share one, so a letter always
// reaches the one item it names.
void MenusTest::accessKeysAreUniqueInEachMenu() {
    frmQuillmoor w;
    // The bar itself counts as one menu, so the top-level captions must also have distinct keys.
    QList<QPair<QString, QList<QAction*>>> menus{{"menu bar", w.menuBar()->actions()}};
    for (QMenu* m : allMenus(w.menuBar()->actions()))
        menus.append({m->objectName(), m->actions()});
    for (const auto& [menu, actions] : menus) {
        QSet<QChar> used;
        for (const QAction* a : actions) {
            if (a->isSeparator())
                continue;
            const QString text = a->text();
            const QString where = menu + ": " + text;
            // Exactly one ampersand is allowed, so a caption with none fails, and so does a
            // caption with a doubled one.
            QCOMPARE(text.count(QLatin1Char('&')), 1);
            const QKeySequence mnemonic = QKeySequence::mnemonic(text);
            QVERIFY2(!mnemonic.isEmpty(), qPrintable(where));
            // The letter after the marker is upper-cased, so "&file" and "&Find" in one menu count
            // as a clash on F.
            const QChar key = text.at(text.indexOf(QLatin1Char('&')) + 1).toUpper();
            QVERIFY2(key.isLetter(), qPrintable(where));
            QVERIFY2(!used.contains(key), qPrintable(where + " shares its key"));
            used.insert(key);
        }
    }
    // Counts the bar plus every menu and submenu that allMenus found.
    QVERIFY(menus.size() >= 5); // the bar, File, Print, Options, Help and any added since
}

void MenusTest::keyboardReachesEveryMenuItem_data() {
    // Each row is a string of keys. For example, "FPW" is Alt+F to open File, then P to open
    // Print, then W to run Print Weekly Report. The row is named after the item it should reach.
    QTest::addColumn<QString>("keys"); // Alt with the first, then each in the open menu
    QTest::addColumn<QString>("menuItem");
    const std::pair<const char*, const char*> rows[] = {
        {"FPW", "mnuPrint"},     {"FPP", "mnuPrintPlayer"}, {"FPM", "mnuMatch"},
        {"FPS", "mnuData"},      {"FX", "mnuExit"},         {"OW", "mnuWeeklyView"},
        {"OE", "mnuEditWeekly"}, {"OT", "mnuPoints"},       {"OB", "mnuBackup"},
        {"OR", "mnuRestore"},    {"OC", "mnuClear"},        {"OA", "mnuPlayers"},
        {"OH", "mnuSession"},    {"HC", "mnuContents"},     {"HA", "mnuAbout"},
        {"SM", "mnuMatchNight"}, {"SO", "mnuOverview"},     {"SE", "mnuExport"},
        {"SA", "mnuArchive"},    {"SR", "mnuLeagueRules"},  {"SL", "mnuLineup"},
        {"SC", "mnuCareers"},
    };
    for (const auto& [keys, item] : rows)
        QTest::newRow(item) << keys << item;
}

void MenusTest::keyboardReachesEveryMenuItem() {
    QFETCH(QString, keys);
    QFETCH(QString, menuItem);
    frmQuillmoor w;
    w.show();
    w.activateWindow();
    // Alt keys reach the menu bar only in an active window, so the test waits for activation
    // before sending any key.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    Recorder recorder(&w);
    QTest::keyClick(&w, keys.at(0).toLower().toLatin1(), Qt::AltModifier);
    for (qsizetype i = 1; i < keys.size(); ++i) {
        // Each key after the first goes to the popup that is open at that moment. If a key closes
        // the menus early, the next check fails with the key it could not send.
        QWidget* open = QApplication::activePopupWidget();
        QVERIFY2(open, qPrintable(QStringLiteral("no menu open before %1").arg(keys.at(i))));
        QTest::keyClick(open, keys.at(i).toLower().toLatin1());
    }
    // Exactly one run, marked as coming from the menu. Afterwards no popup may still be open.
    QCOMPARE(recorder.reached, QStringList{menuItem + " (menu)"});
    QVERIFY(!QApplication::activePopupWidget());
}

void MenusTest::shortcutsRunTheirCommands_data() {
    // The Qt::CTRL | key expressions build QKeyCombination values. A row with an empty toolbarKey
    // has no toolbar button whose tool tip is checked.
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("shown"); // beside the menu item and in the tool tip
    QTest::addColumn<QString>("toolbarKey");
    QTest::newRow("F5") << QKeyCombination(Qt::Key_F5) << "mnuWeeklyView"
                        << "F5"
                        << "Weekly";
    QTest::newRow("Ctrl+P") << (Qt::CTRL | Qt::Key_P) << "mnuPrint"
                            << "Ctrl+P"
                            << "Print1";
    QTest::newRow("Ctrl+Q") << (Qt::CTRL | Qt::Key_Q) << "mnuExit"
                            << "Ctrl+Q" << QString();
    QTest::newRow("Ctrl+G") << (Qt::CTRL | Qt::Key_G) << "mnuOverview"
                            << "Ctrl+G" << QString();
    QTest::newRow("Ctrl+N") << (Qt::CTRL | Qt::Key_N) << "mnuMatchNight"
                            << "Ctrl+N" << QString();
    QTest::newRow("Ctrl+R") << (Qt::CTRL | Qt::Key_R) << "mnuCareers"
                            << "Ctrl+R" << QString();
}

// The keys work from any field of the window, and say themselves where the command is shown.
void MenusTest::shortcutsRunTheirCommands() {
    QFETCH(QKeyCombination, key);
    QFETCH(QString, menuItem);
    QFETCH(QString, shown);
    QFETCH(QString, toolbarKey);
    LeagueFolder league;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    Recorder recorder(w);
    auto* action = w->findChild<QAction*>(menuItem);
    QCOMPARE(action->shortcut().toString(QKeySequence::NativeText), shown);
    if (!toolbarKey.isEmpty()) {
        // Builds the caption plus the shortcut in brackets, for example "Weekly View" and "F5"
        // give "Weekly View (F5)". This matches the tool tips in toolbarButton_data.
        QString tip = captionOf(action->text()) + " (" + shown + ")";
        QCOMPARE(toolbar(w)->findChild<QToolButton*>(toolbarKey)->toolTip(), tip);
    }
    // The same key is pressed once with the grid focused and once with the combo focused. That is
    // why two identical "(menu)" entries are expected.
    for (const char* focus : {"MSFlexGrid1", "Combo1"}) {
        control(w, focus)->setFocus();
        // The key goes to whatever widget holds the focus after setFocus, so the shortcut must
        // work from inside that field.
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    }
    QCOMPARE(recorder.reached, (QStringList{menuItem + " (menu)", menuItem + " (menu)"}));
    // F1 stays with the help: no command of the menus takes it.
    for (const QAction* a : allMenuActions(w->menuBar()->actions()))
        QVERIFY(a->shortcut() != QKeySequence(Qt::Key_F1));
}

void MenusTest::toolbarHoldsItsItemsInOrder() {
    frmQuillmoor w;
    QStringList items;
    // A button's widget is its QToolButton, whose objectName is the key that other tests look up.
    // Each separator reads back as "-".
    for (QAction* a : toolbar(&w)->actions())
        items << (a->isSeparator() ? QStringLiteral("-")
                                   : toolbar(&w)->widgetForAction(a)->objectName());
    // There are 25 entries: 13 separators, the count separatorsAndOtherKeysDoNothing checks, and
    // 12 buttons, one per row of toolbarButton_data.
    const QStringList expected{
        "-",      "Weekly", "Edit Weekly", "-",        "-", "Points", "-",       "-", "Backup",
        "Clear",  "-",      "-",           "Add/Edit", "-", "-",      "Session", "-", "-",
        "Print1", "Print2", "Print3",      "Scoring",  "-", "-",      "Help"};
    QCOMPARE(items, expected);
}

void MenusTest::toolbarButton_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("toolTip");
    // The image is the number passed to toolbarImage.
    QTest::addColumn<int>("image");
    QTest::addColumn<QString>("menuItem");
    const std::tuple<const char*, const char*, int, const char*> buttons[] = {
        {"Weekly", "Weekly View (F5)", 1, "mnuWeeklyView"},
        {"Edit Weekly", "Edit Weekly", 2, "mnuEditWeekly"},
        {"Points", "Team Points", 6, "mnuPoints"},
        {"Backup", "Backup Session", 3, "mnuBackup"},
        {"Clear", "Clear Session", 5, "mnuClear"},
        {"Add/Edit", "Add/Edit Players", 4, "mnuPlayers"},
        {"Session", "Change Session", 7, "mnuSession"},
        {"Print1", "Print Weekly Report (Ctrl+P)", 8, "mnuPrint"},
        {"Print2", "Print Player Report", 9, "mnuPrintPlayer"},
        {"Print3", "Print Match Results", 10, "mnuMatch"},
        {"Scoring", "Scoring Form", 12, "mnuData"},
        {"Help", "Help", 11, "mnuContents"},
    };
    for (const auto& [key, toolTip, image, menuItem] : buttons)
        QTest::newRow(key) << key << toolTip << image << menuItem;
}

void MenusTest::toolbarButton() {
    QFETCH(QString, key);
    QFETCH(QString, toolTip);
    QFETCH(int, image);
    QFETCH(QString, menuItem);
    frmQuillmoor w;
    auto* button = toolbar(&w)->findChild<QToolButton*>(key);
    QVERIFY(button);
    // The button and the menu item are one command: one action, enabled and run together.
    QAction* action = w.findChild<QAction*>(menuItem);
    // Comparing pointers shows that the button uses the menu item's own QAction, which is why
    // disabling the action below also disables the button.
    QCOMPARE(button->defaultAction(), action);
    QCOMPARE(button->toolTip(), toolTip);
    // Strips a trailing shortcut in brackets, so "Weekly View (F5)" gives the accessible name
    // "Weekly View". Tips without brackets are kept whole.
    QCOMPARE(button->accessibleName(), QString(toolTip).remove(QRegularExpression(" \\(.*\\)$")));
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Compared at 32 pixels, pixel by pixel, against the numbered toolbar image.
    QCOMPARE(render(button->icon(), 32), render(toolbarImage(image), 32));
    // The menu item shows its caption only.
    QVERIFY(!action->isIconVisibleInMenu());
    action->setEnabled(false);
    QVERIFY(!button->isEnabled());
}

void MenusTest::toolbarKeyRunsTheMenuItemsCommand_data() {
    // Reuses the same twelve rows. This test fetches only key and menuItem.
    toolbarButton_data();
}

void MenusTest::toolbarKeyRunsTheMenuItemsCommand() {
    QFETCH(QString, key);
    QFETCH(QString, menuItem);
    frmQuillmoor w;
    w.show();
    Recorder recorder(&w);

    auto* button = toolbar(&w)->findChild<QToolButton*>(key);
    QVERIFY(button && button->isVisible());
    // A click on the button records the run as quiet, unlike a menu run.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(recorder.reached, QStringList{menuItem + " (quiet)"});
    // A press let go off the button runs nothing, and leaves the menu's run as loud as ever.
    QTest::mousePress(button, Qt::LeftButton);
    // Releasing at (-5, -5), outside the button, cancels the click. The direct trigger that
    // follows must be recorded as "(menu)", which shows the quiet mark did not outlive the
    // cancelled press.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-5, -5));
    w.findChild<QAction*>(menuItem)->trigger();
    QCOMPARE(recorder.reached, (QStringList{menuItem + " (quiet)", menuItem + " (menu)"}));
}

void MenusTest::separatorsAndOtherKeysDoNothing() {
    frmQuillmoor w;
    w.show();
    Recorder recorder(&w);
    int separators = 0;
    for (QAction* a : toolbar(&w)->actions()) {
        if (!a->isSeparator())
            continue;
        ++separators;
        QWidget* widget = toolbar(&w)->widgetForAction(a);
        QVERIFY(widget && widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    // 13 separators, as counted in the expected list of toolbarHoldsItsItemsInOrder. Clicking all
    // of them must record nothing.
    QCOMPARE(separators, 13);
    QCOMPARE(recorder.reached, QStringList());
}

void MenusTest::weeklyViewFailureIsQuietOnlyFromTheToolbar() {
    LeagueFolder league(SessionContent::Demo);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    // Dropping the weekly table makes the weekly view fail, so the difference between the two
    // routes shows up in the prompts alone.
    league.exec(SessionId::Summer, "DROP TABLE WeeklyMon");

    QTest::mouseClick(control<QToolButton>(w, "Weekly"), Qt::LeftButton);
    QVERIFY(prompts.messages.isEmpty());

    // The Ok answer is scripted before the menu run, which is expected to show exactly one
    // critical message naming the missing table.
    prompts.expectMessage(Answer::Ok);
    w->findChild<QAction*>("mnuWeeklyView")->trigger();
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY2(prompts.messages[0].text.contains("WeeklyMon"), qPrintable(prompts.messages[0].text));
    QCOMPARE(prompts.messages[0].icon, Icon::Critical);
}

void MenusTest::weeklyFromTheToolbarShowsAllWeeksAgain() {
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    const QStringList allWeeks = app.gridRows();
    QVERIFY(allWeeks.size() > 1);
    // Clicking the cell at row 2 narrows the grid to that one week. The toolbar button must bring
    // back every row, in the same order.
    app.clickCell(2, 0);
    QCOMPARE(app.gridRows(), QStringList{allWeeks[2]});

    QTest::mouseClick(control<QToolButton>(w, "Weekly"), Qt::LeftButton);
    QCOMPARE(app.gridRows(), allWeeks);
}

void MenusTest::changeSessionFromMenuAndToolbarShowsTheDialog() {
    LeagueFolder league;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(!app.dialog());
    w->findChild<QAction*>("mnuSession")->trigger();
    QVERIFY(app.dialog() && app.dialog()->isVisible());
    // After the dialog is hidden, the toolbar button must show the same dialog object again. The
    // session window must stay the one that was opened.
    app.dialog()->hide();

    QTest::mouseClick(control<QToolButton>(w, "Session"), Qt::LeftButton);
    QVERIFY(app.dialog()->isVisible());
    QCOMPARE(app.window(), w);
}

void MenusTest::imagesAreDistinctAndSharpAtAnySize() {
    QList<QIcon> icons;
    // 12 toolbar images and 4 panel images, 16 icons in all, each checked at five sizes.
    for (int i = 1; i <= 12; ++i)
        icons << toolbarImage(i);
    for (int i = 1; i <= 4; ++i)
        icons << panelImage(i);
    for (int i = 0; i < icons.size(); ++i) {
        QVERIFY(!icons[i].isNull());
        for (int size : {16, 24, 32, 64, 128}) {
            const QImage img = render(icons[i], size);
            QCOMPARE(img.size(), QSize(size, size));
            // A picture, not an empty or single-coloured square.
            QSet<QRgb> colours;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    colours.insert(img.pixel(x, y));
            // Three or more distinct colours rule out an empty square and a single-coloured one.
            QVERIFY(colours.size() >= 3);
        }
        // A screen with two device pixels to a point gets a picture drawn at twice the size.
        const QPixmap hiDpi = icons[i].pixmap(QSize(32, 32), 2.0);
        QCOMPARE(hiDpi.size(), QSize(64, 64));
        QImage drawn = hiDpi.toImage().convertToFormat(QImage::Format_ARGB32);
        // Resetting the ratio to 1 leaves a plain 64 by 64 image, which must match the icon
        // rendered directly at 64 pixels.
        drawn.setDevicePixelRatio(1);
        QCOMPARE(drawn, render(icons[i], 64));
        // Each icon is compared with every earlier one at 32 pixels, which makes 120 pairs for 16
        // icons.
        for (int j = 0; j < i; ++j)
            QVERIFY2(render(icons[i], 32) != render(icons[j], 32),
                     qPrintable(QStringLiteral("images %1 and %2 are alike").arg(j).arg(i)));
    }
    // Toolbar images are numbered 1 to 12 and panel images 1 to 4. Numbers outside those ranges
    // give a null icon.
    QVERIFY(toolbarImage(0).isNull());
    QVERIFY(toolbarImage(13).isNull());
    QVERIFY(panelImage(5).isNull());
}

// QTEST_MAIN creates a QApplication, which the window and its widgets need.
QTEST_MAIN(MenusTest)
#include "test_menus.moc"
