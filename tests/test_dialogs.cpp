// The Scoring Form dialog, the scoring sheet it opens, and the help reached by F1 and Contents.
#include "support/appdriver.h"
#include "support/recordingopener.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include "data/scoringsheet.h"
#include "dialogs/formdialog.h"
#include "dialogs/frmsplash.h"
#include "dialogs/helpwindow.h"
#include "mainwindow/cleardialog.h"
#include "mainwindow/datagrid.h"
#include "seasonwindow/frmoverview.h"
#include "widgets/twips.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

using namespace tallowby;
using namespace tallowby::test;

namespace {

// Notes which widgets an F1 key press reached, without taking it from them.
class HelpKeyWitness : public QObject {
public:
    // Installed on the whole application, so it sees every event before the receiving object does;
    // the destructor removes it so later tests are not counted.
    HelpKeyWitness() { qApp->installEventFilter(this); }
    ~HelpKeyWitness() override { qApp->removeEventFilter(this); }
    // Counts only F1 key presses sent to widgets. A press that a widget ignores is resent to its
    // parent and seen here again, so one press can raise the count by more than one.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->isWidgetType() && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
            ++presses;
        // Returning false lets the event go on to its widget, so the witness never changes what
        // the press does.
        return false;
    }
    int presses = 0;
};

// Native separators so it compares equal to the working directory the dialog hands to the opener.
QString programDirectory() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

// canonicalFilePath resolves links and dots, so a temporary folder reached through a symbolic link
// yields the same path the dialog builds. For folder "/tmp/x" and name "SCORING.html" the result
// on Unix is "/tmp/x/SCORING.html". A folder that does not exist gives an empty canonical path,
// leaving only the separator and name.
QString inFolder(const QString& folder, const QString& name) {
    return QDir::toNativeSeparators(QFileInfo(folder).canonicalFilePath()) + QDir::separator() +
           name;
}

// Creates an empty file, or truncates an existing one; the file is closed when f leaves scope.
// Being unable to write stops the whole run, since later checks would be meaningless.
void touch(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
}

// Clicks four pixels in from the left edge at half the height, a point that lies inside even a
// narrow button.
void click(QWidget* window, const char* name) {
    auto* b = window->findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
}

// Looks the button up by object name each time, so it reflects the dialog instance passed in.
bool okEnabled(const FormDialog* d) {
    return d->findChild<QPushButton*>(QStringLiteral("OKButton"))->isEnabled();
}

// Runs the deletions the dialog left for the event loop.
void settle() {
    // deleteLater only takes effect when these events are delivered, so a QPointer to a
    // self-deleting dialog turns null only after this runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

// QtTest runs each private slot as a test, feeding it one row at a time from the slot with the
// same name plus _data, and calls init before and cleanup after every row.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void formDialogIsLaidOutAsDesigned_data();
    void formDialogIsLaidOutAsDesigned();
    void okStaysDisabledUntilAnOptionIsClicked();
    void okOpensTheChosenDocumentAndUnloads_data();
    void okOpensTheChosenDocumentAndUnloads();
    void cancelNeverOpensAndKeepsTheChoice_data();
    void cancelNeverOpensAndKeepsTheChoice();
    void closeBoxOpensWhatIsChosen_data();
    void closeBoxOpensWhatIsChosen();
    void rootWorkingDirectoryGivesTwoSeparators();
    void missingDocumentIsNamedInAMessage();
    void openerThatCannotStartIsReported();
    void scoringFormCommandShowsOneDialog();

    void f1OpensTheHelp_data();
    void f1OpensTheHelp();
    void contentsPressesF1ForTheUser();
    void helpLinksLeadToPagesThatExist();
    void helpContentsHasAKey_data();
    void helpContentsHasAKey();

    void scoringSheetHoldsANightsFiveMatches();
    void scoringSheetPrintsOnOnePage_data();
    void scoringSheetPrintsOnOnePage();
    void scoringSheetIsNeverOverwritten();
    void scoringSheetFailureLeavesNoFile();
    void initAndDemoWriteTheScoringSheet_data();
    void initAndDemoWriteTheScoringSheet();
};

void DialogsTest::init() {
    // Deleting the loaded dialog and help window gives every row a fresh start; deleting a null
    // pointer does nothing when none is loaded.
    delete FormDialog::loaded();
    delete HelpWindow::loaded();
    settle();
}

void DialogsTest::cleanup() {
    // Reusing init means a row that failed midway still leaves no dialog or help window behind for
    // the next row.
    init();
}

void DialogsTest::formDialogIsLaidOutAsDesigned_data() {
    // Each row gives a control's object name, its exact text and its geometry in twips, which
    // twipsRect turns into pixels.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("place");
    QTest::newRow("Label1") << "Label1"
                            << "Choose  which program to open the form with. The program you "
                               "chose must be present on your computer."
                            << twipsRect(120, 120, 3375, 615);
    QTest::newRow("Option1") << "Option1"
                             << "Microsoft Word" << twipsRect(120, 960, 1575, 375);
    QTest::newRow("Option2") << "Option2"
                             << "Microsoft Works" << twipsRect(120, 1440, 1575, 375);
    QTest::newRow("Option3") << "Option3"
                             << "HTML" << twipsRect(120, 1920, 1215, 375);
    // Beside each option, the format it opens, whatever program the system has for it.
    QTest::newRow("format of Option1") << "lblFormat1"
                                       << "document (.doc)" << twipsRect(1740, 960, 1800, 375);
    QTest::newRow("format of Option2") << "lblFormat2"
                                       << "spreadsheet (.wks)" << twipsRect(1740, 1440, 1800, 375);
    QTest::newRow("format of Option3") << "lblFormat3"
                                       << "web page (.html)" << twipsRect(1740, 1920, 1800, 375);
    QTest::newRow("OKButton") << "OKButton"
                              << "OK" << twipsRect(3600, 120, 1215, 375);
    QTest::newRow("CancelButton") << "CancelButton"
                                  << "Cancel" << twipsRect(3600, 600, 1215, 375);
}

// init runs before each row, so every row shows and checks a newly made dialog. The window size
// and the absence of minimise and maximise buttons are checked in every row, and the control's
// geometry and text in its own row.
void DialogsTest::formDialogIsLaidOutAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, place);
    FormDialog* d = FormDialog::showDialog();
    QCOMPARE(d->windowTitle(), QStringLiteral("Scoring Form"));
    QCOMPARE(d->size(), QSize(twipsToPixels(4935), twipsToPixels(2340)));
    QVERIFY(!(d->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    QWidget* control = d->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), place);
    // The rows hold labels and buttons only, so a control that is not a QLabel is read as a
    // button.
    if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<QAbstractButton*>(control)->text(), text);
}

void DialogsTest::okStaysDisabledUntilAnOptionIsClicked() {
    // opener.requests collects each open request the dialog makes, so an empty list shows that
    // nothing was opened.
    LeagueFolder league;
    RecordingOpener opener;
    FormDialog* d = FormDialog::showDialog();
    for (const char* option : {"Option1", "Option2", "Option3"})
        QVERIFY(!d->findChild<QRadioButton*>(QLatin1String(option))->isChecked());
    QVERIFY(!okEnabled(d));

    // Clicking the disabled OK button must do nothing: the dialog stays up and no request is made.
    click(d, "OKButton");
    QVERIFY(d->isVisible());
    QVERIFY(opener.requests.isEmpty());

    click(d, "Option2");
    QVERIFY(okEnabled(d));
    // The options behave as one exclusive group, so choosing Option1 after Option2 clears Option2
    // while OK stays enabled.
    click(d, "Option1");
    QVERIFY(okEnabled(d));
    QVERIFY(d->findChild<QRadioButton*>(QStringLiteral("Option1"))->isChecked());
    QVERIFY(!d->findChild<QRadioButton*>(QStringLiteral("Option2"))->isChecked());
    QVERIFY(opener.requests.isEmpty());
}

void DialogsTest::okOpensTheChosenDocumentAndUnloads_data() {
    // The HTML option opens SCORING.html, not a file named after the form like the other two.
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("Word") << "Option1"
                          << "Scoring Form.doc";
    QTest::newRow("Works") << "Option2"
                           << "Scoring Form.wks";
    QTest::newRow("HTML") << "Option3"
                          << "SCORING.html";
}

void DialogsTest::okOpensTheChosenDocumentAndUnloads() {
    QFETCH(QString, option);
    QFETCH(QString, fileName);
    LeagueFolder league;
    // All three documents exist, so the single request shows that only the chosen one was opened.
    for (const char* name : {"Scoring Form.doc", "Scoring Form.wks", "SCORING.html"})
        touch(league.filePath(QLatin1String(name)));
    ScriptedPrompts prompts;
    RecordingOpener opener;

    // A QPointer because OK makes the dialog delete itself; the raw pointer would be left
    // dangling.
    QPointer<FormDialog> d = FormDialog::showDialog();
    click(d, qPrintable(option));
    click(d, "OKButton");

    QCOMPARE(opener.requests.size(), 1);
    QCOMPARE(opener.requests[0].path, inFolder(league.path(), fileName));
    // The program's own directory, not the folder the document lies in.
    QCOMPARE(opener.requests[0].workingDirectory, programDirectory());
    // Ensures the two directories differ; if they were equal, the working-directory check could
    // not tell them apart.
    QVERIFY(programDirectory() != QDir::toNativeSeparators(league.path()));
    QVERIFY(!d->isVisible());
    // loaded() is already null right after OK, while the object itself goes only once settle
    // delivers the deferred deletion.
    QCOMPARE(FormDialog::loaded(), nullptr);
    settle();
    QVERIFY(d.isNull());

    // Loaded anew: nothing chosen, OK disabled.
    FormDialog* again = FormDialog::showDialog();
    QVERIFY(!okEnabled(again));
    QVERIFY(again->chosenDocument().isEmpty());
}

void DialogsTest::cancelNeverOpensAndKeepsTheChoice_data() {
    // Rows leave the option empty to cancel without clicking any option.
    QTest::addColumn<QString>("option"); // empty: none clicked
    QTest::newRow("after a choice") << "Option2";
    QTest::newRow("before any choice") << "";
}

void DialogsTest::cancelNeverOpensAndKeepsTheChoice() {
    QFETCH(QString, option);
    LeagueFolder league;
    touch(league.filePath(QStringLiteral("Scoring Form.wks")));
    RecordingOpener opener;

    FormDialog* d = FormDialog::showDialog();
    if (!option.isEmpty())
        click(d, qPrintable(option));
    // Moving the dialog away from where it was placed lets the check after reopening show that the
    // same window kept its place.
    d->move(d->pos() + QPoint(17, 9));
    const QPoint place = d->pos();
    click(d, "CancelButton");
    QVERIFY(!d->isVisible());
    // Cancel only hides: the instance stays loaded, and showDialog hands it back with its
    // position, choice and OK state unchanged.
    QCOMPARE(FormDialog::loaded(), d);

    FormDialog* again = FormDialog::showDialog();
    QCOMPARE(again, d);
    QVERIFY(again->isVisible());
    QCOMPARE(again->pos(), place);
    QCOMPARE(okEnabled(again), !option.isEmpty());
    if (!option.isEmpty())
        QVERIFY(again->findChild<QRadioButton*>(option)->isChecked());
    QVERIFY(opener.requests.isEmpty());
}

void DialogsTest::closeBoxOpensWhatIsChosen_data() {
    // An empty option clicks nothing; an empty opened means no request is expected.
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("opened"); // empty: nothing
    QTest::newRow("HTML chosen") << "Option3"
                                 << "SCORING.html";
    QTest::newRow("nothing chosen") << ""
                                    << "";
}

void DialogsTest::closeBoxOpensWhatIsChosen() {
    QFETCH(QString, option);
    QFETCH(QString, opened);
    LeagueFolder league;
    touch(league.filePath(QStringLiteral("SCORING.html")));
    ScriptedPrompts prompts;
    RecordingOpener opener;

    FormDialog* d = FormDialog::showDialog();
    if (!option.isEmpty())
        click(d, qPrintable(option));
    // close() returns true only if the close was accepted. With a choice the close box opens it as
    // OK would; without one it opens nothing and shows no message. Both unload the dialog.
    QVERIFY(d->close());

    if (opened.isEmpty()) {
        QVERIFY(opener.requests.isEmpty());
    } else {
        QCOMPARE(opener.requests.size(), 1);
        QCOMPARE(opener.requests[0].path, inFolder(league.path(), opened));
    }
    QCOMPARE(FormDialog::loaded(), nullptr);
    QVERIFY(prompts.messages.isEmpty());
}

void DialogsTest::rootWorkingDirectoryGivesTwoSeparators() {
#ifdef Q_OS_WIN
    QSKIP("the root of a drive is tested where the root is '/'");
#else
    LeagueFolder league; // restores the working directory afterwards
    const QString document = QStringLiteral("/SCORING.html");
    // The file is created only if it was absent, and removed afterwards only then, so an existing
    // file at the root is left alone.
    const bool made = !QFileInfo::exists(document);
    if (made) {
        QFile f(document);
        if (!f.open(QIODevice::WriteOnly))
            QSKIP("the root directory is not writable here");
    }
    QDir::setCurrent(QStringLiteral("/"));
    ScriptedPrompts prompts;
    RecordingOpener opener;

    FormDialog* d = FormDialog::showDialog();
    click(d, "Option3");
    click(d, "OKButton");
    // Removed before the comparisons, since a failing QCOMPARE returns at once and would leave the
    // file behind.
    if (made)
        QFile::remove(document);

    QCOMPARE(opener.requests.size(), 1);
    QCOMPARE(opener.requests[0].path, QStringLiteral("//SCORING.html"));
    QCOMPARE(opener.requests[0].workingDirectory, programDirectory());
#endif
}

void DialogsTest::missingDocumentIsNamedInAMessage() {
    LeagueFolder league;
    ScriptedPrompts prompts;
    // Scripts an OK answer for the one message box the missing file should raise.
    prompts.expectMessage(Answer::Ok);
    RecordingOpener opener;

    FormDialog* d = FormDialog::showDialog();
    click(d, "Option1");
    click(d, "OKButton");

    QVERIFY(opener.requests.isEmpty());
    QCOMPARE(prompts.messages.size(), 1);
    const MessageBoxSpec& m = prompts.messages[0];
    // The full path must appear between double quotes, so a path containing spaces reads as one
    // name.
    QVERIFY2(m.text.contains(QLatin1Char('"') + inFolder(league.path(), "Scoring Form.doc") +
                             QLatin1Char('"')),
             qPrintable(m.text));
    QCOMPARE(m.title, QStringLiteral("Scoring Form"));
    QCOMPARE(m.buttons, Buttons::Ok);
    QCOMPARE(FormDialog::loaded(), nullptr);
}

void DialogsTest::openerThatCannotStartIsReported() {
    LeagueFolder league;
    touch(league.filePath(QStringLiteral("SCORING.html")));
    ScriptedPrompts prompts;
    prompts.expectMessage(Answer::Ok);
    RecordingOpener opener;
    // Setting a failure text makes the opener refuse; the request is still recorded, and the
    // dialog must show that text word for word.
    opener.failure = QStringLiteral("no program to open documents with");

    FormDialog* d = FormDialog::showDialog();
    click(d, "Option3");
    click(d, "OKButton");

    QCOMPARE(opener.requests.size(), 1);
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].text, opener.failure);
}

void DialogsTest::scoringFormCommandShowsOneDialog() {
    LeagueFolder league;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);

    // The command shows the dialog modelessly; calling it again must reuse the loaded instance and
    // keep the choice already made.
    w->scoringForm();
    FormDialog* d = FormDialog::loaded();
    QVERIFY(d && d->isVisible());
    QVERIFY(w->isVisible()); // modeless: the main window stays
    QVERIFY(!d->isModal());
    click(d, "Option3");
    w->scoringForm();
    QCOMPARE(FormDialog::loaded(), d);
    QVERIFY(okEnabled(d));
}

void DialogsTest::f1OpensTheHelp_data() {
    // where picks the widget the key is sent to; page is the URL the help must show afterwards.
    // The main window, its field, its grid and the help window itself all lead to the contents.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("page");
    const QString contents = QStringLiteral("qrc:/help/index.html");
    QTest::newRow("main window") << "main" << contents;
    QTest::newRow("field of the main window") << "field" << contents;
    QTest::newRow("grid of the main window") << "grid" << contents;
    QTest::newRow("Scoring Form dialog") << "form"
                                         << "qrc:/help/scoringform.html";
    QTest::newRow("Select Session dialog") << "select"
                                           << "qrc:/help/starting.html";
    QTest::newRow("Clear Records dialog") << "clear"
                                          << "qrc:/help/maintenance.html#clear";
    QTest::newRow("About window") << "about"
                                  << "qrc:/help/commands.html#about";
    QTest::newRow("help window") << "help" << contents;
    QTest::newRow("season overview") << "overview"
                                     << "qrc:/help/season.html";
    QTest::newRow("League Rules dialog") << "rules"
                                         << "qrc:/help/archive.html#rules";
    QTest::newRow("player careers") << "careers"
                                    << "qrc:/help/careers.html";
}

// F1 opens the page about the window it is pressed in, every time: also when the help is
// already open on another page.
void DialogsTest::f1OpensTheHelp() {
    QFETCH(QString, where);
    QFETCH(QString, page);
    LeagueFolder league;
    AppDriver app;
    QWidget* target = nullptr;
    if (where == QLatin1String("select")) {
        // The Select Session dialog is reached before any session is opened; every other case
        // needs the Summer session window.
        target = app.dialog();
    } else {
        frmQuillmoor* w = app.openSession(SessionId::Summer);
        QVERIFY(w);
        if (where == QLatin1String("main"))
            target = w;
        else if (where == QLatin1String("field"))
            target = lineEdit(w, "Text1");
        else if (where == QLatin1String("grid"))
            target = gridOf(w);
        else if (where == QLatin1String("form"))
            target = FormDialog::showDialog();
        else if (where == QLatin1String("about"))
            target = frmSplash::showWindow();
        else if (where == QLatin1String("help"))
            target = HelpWindow::showHelp()->browser();
        else if (where == QLatin1String("rules")) {
            w->findChild<QAction*>(QStringLiteral("mnuLeagueRules"))->trigger();
            target = w->findChild<QDialog*>(QStringLiteral("frmLeagueRules"));
        } else if (where == QLatin1String("overview")) {
            w->findChild<QAction*>(QStringLiteral("mnuOverview"))->trigger();
            target = w->findChild<frmOverview*>(QStringLiteral("frmOverview"));
        } else if (where == QLatin1String("careers")) {
            w->findChild<QAction*>(QStringLiteral("mnuCareers"))->trigger();
            target = w->findChild<QWidget*>(QStringLiteral("frmCareers"));
        } else {
            // Any where not named above falls through to the Clear Records dialog opened by
            // clearSession.
            w->clearSession();
            target = ClearDialog::of(w);
        }
    }
    QVERIFY(target);
    // The help row opened the help window to get its browser; every other row must begin with no
    // help window loaded.
    if (where != QLatin1String("help"))
        QCOMPARE(HelpWindow::loaded(), nullptr);

    QTest::keyClick(target, Qt::Key_F1);

    HelpWindow* help = HelpWindow::loaded();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->browser()->source(), QUrl(page));
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Tallowby")));

    // Read on elsewhere, then pressed again: the same window, back at the window's page.
    help->browser()->setSource(QUrl(QStringLiteral("qrc:/help/printing.html")));
    QTest::keyClick(target, Qt::Key_F1);
    QCOMPARE(HelpWindow::loaded(), help);
    QCOMPARE(help->browser()->source(), QUrl(page));
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Counts top-level help windows, so a second window for the second press would fail.
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget* w) { return qobject_cast<HelpWindow*>(w) != nullptr; }),
             1);
}

// Help > Contents, by the menu, its keys or the toolbar, opens the contents every time: also
// when the help was left on another page, and when another window was the active one.
void DialogsTest::contentsPressesF1ForTheUser() {
    LeagueFolder league;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    // The witness must be in place before the command runs so it sees the F1 press the command
    // sends.
    HelpKeyWitness witness;
    const QUrl contents(QStringLiteral("qrc:/help/index.html"));

    w->findChild<QAction*>(QStringLiteral("mnuContents"))->trigger();
    // At least one, not exactly one, because a press that is not accepted is seen again at each
    // parent it travels to.
    QVERIFY(witness.presses >= 1);
    HelpWindow* help = HelpWindow::loaded();
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->browser()->source(), contents);

    // The help window is now the active one; the user reads on, then comes back.
    help->browser()->setSource(QUrl(QStringLiteral("qrc:/help/editing.html")));
    // Making the Scoring Form the active window shows that the toolbar's Help button works
    // whatever window is active.
    FormDialog::showDialog()->activateWindow();
    AppDriver::click(control(w, "Toolbar1"), "Help");
    QCOMPARE(help->browser()->source(), contents);

    help->browser()->setSource(QUrl(QStringLiteral("qrc:/help/grid.html")));
    w->activateWindow();
    // The Alt+H menu key works only in the active window, so the test waits until the main window
    // really is active before pressing it.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_H, Qt::AltModifier);
    QVERIFY(QApplication::activePopupWidget());
    // C picks Contents in the Help menu popup that Alt+H opened.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);
    QCOMPARE(help->browser()->source(), contents);
    QCOMPARE(HelpWindow::loaded(), help);
}

void DialogsTest::helpLinksLeadToPagesThatExist() {
    HelpWindow* help = HelpWindow::showHelp();
    QStringList pages;
    // Lists the pages compiled into the resource folder; more than five guards against an empty or
    // wrongly named folder passing vacuously.
    QDirIterator it(QStringLiteral(":/help"), {QStringLiteral("*.html")});
    while (it.hasNext())
        pages << QFileInfo(it.next()).fileName();
    QVERIFY(pages.size() > 5);

    // Captures a link's target up to any '#' and its optional anchor:
    // href="maintenance.html#clear" gives "maintenance.html" and "clear", while href="#top" gives
    // an empty target and "top".
    const QRegularExpression href(QStringLiteral("href=\"([^\"#]*)(?:#([^\"]*))?\""));
    QSet<QString> linked;
    for (const QString& page : pages) {
        const QString html = readAll(QStringLiteral(":/help/") + page);
        QVERIFY2(html.contains(QStringLiteral("<title>")), qPrintable(page));
        for (auto m = href.globalMatch(html); m.hasNext();) {
            const auto match = m.next();
            // An empty target is a link within the same page, so the anchor is looked up in that
            // page. Every other target must be one of the listed pages, so a link to any outside
            // address fails.
            const QString target = match.captured(1).isEmpty() ? page : match.captured(1);
            QVERIFY2(pages.contains(target), qPrintable(page + QStringLiteral(" -> ") + target));
            const QString anchor = match.captured(2);
            if (!anchor.isEmpty())
                QVERIFY2(readAll(QStringLiteral(":/help/") + target)
                             .contains(QStringLiteral("name=\"%1\"").arg(anchor)),
                         qPrintable(page + QStringLiteral(" -> #") + anchor));
            // linked gathers targets from every page, not from index.html alone.
            linked.insert(target);
        }
    }
    // Every page can be reached from the contents.
    for (const QString& page : pages) {
        if (page != QLatin1String("index.html"))
            QVERIFY2(linked.contains(page), qPrintable(page));
    }

    // The browser follows a link inside the compiled-in pages.
    help->browser()->setSource(QUrl(QStringLiteral("statistics.html")));
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Team Points")));
}

void DialogsTest::helpContentsHasAKey_data() {
    // Rows hold a key with its modifiers, split again when the key is sent.
    QTest::addColumn<QKeyCombination>("key");
    QTest::newRow("its letter") << (Qt::ALT | Qt::Key_C);
    QTest::newRow("a browser's home key") << (Qt::ALT | Qt::Key_Home);
}

// Reading a page, the keyboard alone leads back to the contents; the button tells its keys.
void DialogsTest::helpContentsHasAKey() {
    QFETCH(QKeyCombination, key);
    HelpWindow* help = HelpWindow::showHelp(QUrl(QStringLiteral("qrc:/help/printing.html")));
    // Key presses reach the browser only once the window is active and the browser has focus.
    QVERIFY(QTest::qWaitForWindowActive(help));
    help->browser()->setFocus();
    QTest::keyClick(help->browser(), key.key(), key.keyboardModifiers());
    // A button's letter presses it as a click seen on the screen, a moment later.
    QTRY_COMPARE(help->browser()->source(), QUrl(QStringLiteral("qrc:/help/index.html")));
    auto* contents = help->findChild<QWidget*>(QStringLiteral("helpContents"));
    // The tooltip must name both keys the rows use.
    QCOMPARE(contents->toolTip(), QStringLiteral("Contents (Alt+C, Alt+Home)"));
}

void DialogsTest::scoringSheetHoldsANightsFiveMatches() {
    const QString html = scoringSheetHtml();
    QTextDocument doc;
    doc.setHtml(html);
    const QString text = doc.toPlainText();
    // Headings are searched in the plain text, so markup between words cannot hide them.
    for (const char* column : {"Match", "Player", "Rating", "Opponent", "Race", "Score", "Win/Lose",
                               "Week", "Team totals"})
        QVERIFY2(text.contains(QLatin1String(column)), column);
    for (int match = 1; match <= 5; ++match)
        QVERIFY(html.contains(QStringLiteral("<td class=\"number\">%1</td>").arg(match)));
    // Exactly five numbered cells, so no sixth match row sneaks in.
    QCOMPARE(html.count(QStringLiteral("<td class=\"number\">")), 5);
    // Two sets of boxes per match, one per player: five matches times two gives ten.
    QCOMPARE(html.count(QStringLiteral("class=\"boxes\"")), 10); // race boxes for both players
}

void DialogsTest::scoringSheetPrintsOnOnePage_data() {
    // Landscape A4 is 297 by 210 mm, less 12 mm on each side: 273 by 186 mm. Letter gives 255.4 by
    // 191.9 mm.
    QTest::addColumn<QSizeF>("printable"); // landscape paper less the sheet's 12 mm margins, mm
    QTest::newRow("A4") << QSizeF(297 - 24, 210 - 24);
    QTest::newRow("Letter") << QSizeF(279.4 - 24, 215.9 - 24);
}

void DialogsTest::scoringSheetPrintsOnOnePage() {
    QFETCH(QSizeF, printable);
    QTextDocument doc;
    doc.setHtml(scoringSheetHtml());
    // QTextDocument lays out at 96 pixels per inch, 25.4 mm each, so 273 mm becomes about 1031.8
    // pixels.
    const double pixelsPerMm = 96.0 / 25.4;
    doc.setPageSize(printable * pixelsPerMm);
    QCOMPARE(doc.pageCount(), 1);
}

void DialogsTest::scoringSheetIsNeverOverwritten() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SCORING.html"));

    // Starting at Kept means a result of Created can only come from the call setting it.
    SheetWrite outcome = SheetWrite::Kept;
    QVERIFY(writeScoringSheet(dir.path(), &outcome));
    QCOMPARE(outcome, SheetWrite::Created);
    QCOMPARE(readAll(path), scoringSheetHtml());

    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Replacing the sheet with the league's own text lets the second write show whether it
        // touched the file.
        f.write("our league's own form");
    }
    // A second write still succeeds but reports Kept and leaves the file's text as it was.
    QVERIFY(writeScoringSheet(dir.path(), &outcome));
    QCOMPARE(outcome, SheetWrite::Kept);
    QCOMPARE(readAll(path), QStringLiteral("our league's own form"));
}

void DialogsTest::scoringSheetFailureLeavesNoFile() {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no such folder"));
    // The folder does not exist, so the write must fail and name that folder in its error, with
    // native separators.
    const Status st = writeScoringSheet(missing);
    QVERIFY(!st);
    QVERIFY(st.error().contains(QDir::toNativeSeparators(missing)));
    // A failing write must not create the missing folder either.
    QVERIFY(!QFileInfo::exists(missing));
}

void DialogsTest::initAndDemoWriteTheScoringSheet_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("init") << "init";
    QTest::newRow("demo") << "demo";
}

void DialogsTest::initAndDemoWriteTheScoringSheet() {
    QFETCH(QString, command);
    // Runs the sessions tool built alongside the tests with the row's command and a folder. It
    // waits without a timeout and gives -1 if the tool did not finish normally; otherwise it
    // returns the exit code and puts standard output in out.
    auto run = [&](const QString& folder, QString* out) {
        QProcess p;
        p.start(QStringLiteral(TALLOWBY_SESSIONS_TOOL), {command, folder});
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit)
            return -1;
        *out = QString::fromLocal8Bit(p.readAllStandardOutput());
        return p.exitCode();
    };

    QTemporaryDir fresh;
    QString out;
    // A fresh folder must get a sheet identical to the built-in one, and the tool's output must
    // name it.
    QCOMPARE(run(fresh.path(), &out), 0);
    QCOMPARE(readAll(fresh.filePath(QStringLiteral("SCORING.html"))), scoringSheetHtml());
    QVERIFY(out.contains(QStringLiteral("SCORING.html")));

    // A folder that already has a sheet of its own keeps it, and still gets its session files.
    QTemporaryDir kept;
    {
        QFile f(kept.filePath(QStringLiteral("SCORING.html")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ours");
    }
    QCOMPARE(run(kept.path(), &out), 0);
    QCOMPARE(readAll(kept.filePath(QStringLiteral("SCORING.html"))), QStringLiteral("ours"));
    // Keeping the league's own sheet must not stop the tool writing the session files,
    // FallSession.mdb among them.
    QVERIFY(QFileInfo::exists(kept.filePath(QStringLiteral("FallSession.mdb"))));
}

// Creates the QApplication that the widgets need, then runs every test slot.
QTEST_MAIN(DialogsTest)
#include "test_dialogs.moc"
