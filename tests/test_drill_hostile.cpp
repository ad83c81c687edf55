// Hostile text in every place the user can type: each bound field, the roster list, the match
// report's week and the backup path. What is saved reads back exactly after the file is opened
// again, the queries find exactly the rows they should, and nothing else in the file changes.
#include "maintenance/backup.h"
#include "mainwindow/datagrid.h"
#include "reports/recordingsurface.h"
#include "stats/recordvalues.h"
#include "support/appdriver.h"
#include "support/keyboard.h"
#include "support/model.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include <algorithm>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace tallowby;
using namespace tallowby::test;

namespace {

QString longText(int length) {
    const QString pattern = QStringLiteral("Renée O'Neil %_ \"8-ball\" ");
    QString t;
    while (t.size() < length)
        t += pattern;
    return t.left(length);
}

const std::pair<const char*, QString> kInputs[] = {
    {"apostrophe", QStringLiteral("O'Neil")},
    {"statement", QStringLiteral("'); DROP TABLE Players;--")},
    {"double quote", QStringLiteral("\"")},
    {"wildcards", QStringLiteral("%_")},
    {"empty", QString()},
    {"only spaces", QStringLiteral("   ")},
    {"255 characters", longText(255)},
    {"256 characters", longText(256)},
    {"10000 characters", longText(10000)},
    {"line break", QStringLiteral("first line\nsecond line")},
    {"emoji", QStringLiteral("🎱 8-ball 👍🏽")},
    {"combining accents", QStringLiteral("Rene\u0301e Dufre\u0300sne")},
    {"right-to-left", QStringLiteral("דוד לוי and شريف")},
};

struct Target {
    const char* name;
    int source; // 0 Data1 (Edit Weekly), 1 Data2 (Edit Games), 2 Data3 (Add/Edit Players)
    const char* column;
};

const Target kFields[] = {
    {"Text1", 0, "Week"},     {"Text2", 0, "Opponent"}, {"Text3", 0, "Score"},
    {"Text4", 1, "Match"},    {"Text5", 1, "Player"},   {"Text6", 1, "Rating"},
    {"Text7", 1, "Opponent"}, {"Text8", 1, "OPRating"}, {"Text9", 1, "Race"},
    {"Text10", 1, "Score"},   {"Combo2", 1, "WinLose"}, {"Text12", 1, "Week"},
    {"Text14", 2, "Players"},
};

// Puts the text into a field the way a user can: typed, or pasted where it holds a line break,
// which no keyboard types into a one-line field.
void enter(QWidget* field, const QString& text) {
    if (text.contains(QLatin1Char('\n')))
        pasteInto(field, text);
    else
        typeInto(field, text);
}

QString fieldText(QWidget* field) {
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->text();
    return qobject_cast<QComboBox*>(field)->currentText();
}

void press(frmQuillmoor* w, const char* toolbar, const char* key) {
    AppDriver::click(control<QToolBar>(w, toolbar), key);
}

// The grid's rows with their cells joined by a character no input holds, sorted: the order of a
// query without Order by is the engine's.
QStringList gridRows(frmQuillmoor* w) {
    QStringList out;
    const QAbstractItemModel* m = gridOf(w)->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        out << cells.join(QChar(0x1f));
    }
    out.sort();
    return out;
}

// The rows of a table whose column holds exactly the text, as the grid shows them.
QStringList modelRows(const SessionModel& m, const QString& table, const QString& column,
                      const QString& text) {
    const TableModel& t = m.table(table);
    const qsizetype c = t.columns.indexOf(column);
    QStringList out;
    for (const auto& [rowid, row] : t.rows) {
        if (row.at(c) == text)
            out << row.join(QChar(0x1f));
    }
    out.sort();
    return out;
}

int column(frmQuillmoor* w, const QString& heading) {
    const QAbstractItemModel* m = gridOf(w)->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (m->headerData(c, Qt::Horizontal).toString().compare(heading, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

// Player Stats for the name in the roster list: the grid then shows the player's Monday games.
void showPlayerGames(frmQuillmoor* w, const QString& name) {
    enter(control(w, "Combo1"), name);
    AppDriver::click(w, "Command1");
}

int g_roundTrips = 0;

} // namespace

class DrillHostileTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void boundField_data();
    void boundField();
    void rosterList_data();
    void rosterList();
    void matchReportWeek_data();
    void matchReportWeek();
    void backupPath_data();
    void backupPath();
    void cleanupTestCase();

private:
    QByteArray home_;
};

void DrillHostileTest::init() {
    home_ = qgetenv("HOME");
    qputenv("HOME", "/home/keeper");
}

void DrillHostileTest::cleanup() {
    qputenv("HOME", home_);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void DrillHostileTest::boundField_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    for (int f = 0; f < int(std::size(kFields)); ++f) {
        for (const auto& [name, text] : kInputs)
            QTest::addRow("%s, %s", kFields[f].name, name) << f << text;
    }
}

void DrillHostileTest::boundField() {
    QFETCH(int, field);
    QFETCH(QString, text);
    const Target& target = kFields[field];
    const QString columnName = QLatin1String(target.column);
    LeagueFolder league(SessionContent::Demo);
    const QString file = league.sessionPath(SessionId::Summer);
    SessionModel expected = SessionModel::read(file);
    QString table;
    QString player; // the player of the edited match, as it is afterwards
    {
        ScriptedPrompts prompts;
        AppDriver app;
        frmQuillmoor* w = app.openSession(SessionId::Summer);
        BoundSource* source = target.source == 0   ? boundSource(w, "Data1")
                              : target.source == 1 ? boundSource(w, "Data2")
                                                   : boundSource(w, "Data3");
        if (target.source == 0) {
            app.clickCell(0, 0); // week 1 in Edit Weekly
        } else if (target.source == 1) {
            app.doubleClickCell(0, 0); // the matches of week 1
            app.clickCell(0, column(w, QStringLiteral("Player")));
        } else {
            w->addEditPlayers();
        }
        QVERIFY(source->hasCurrentRecord());
        table = source->table();
        const qint64 rowid = source->currentRowid();
        player = source->fieldText(QStringLiteral("Player"));

        QWidget* input = control(w, target.name);
        enter(input, text);
        QCOMPARE(fieldText(input), text);
        const bool refused = target.source == 0 && columnName == QLatin1String("Week") &&
                             text.isEmpty(); // a weekly row needs its week
        // A number or result the figures could not count is refused, naming its field.
        const RecordValue checked =
            target.source == 2 ? RecordValue{true, text, {}} : checkRecordValue(columnName, text);
        if (target.source == 1)
            prompts.expectMessage(Answer::Yes); // "You entered Week number ... is this correct?"
        if (refused || !checked.ok)
            prompts.expectMessage(Answer::Ok);
        press(w,
              target.source == 0   ? "Toolbar2"
              : target.source == 1 ? "Toolbar3"
                                   : "Toolbar4",
              "Save");
        QVERIFY(prompts.allAnswered());
        QCOMPARE(prompts.messages.size(),
                 (refused || !checked.ok ? 1 : 0) + (target.source == 1 ? 1 : 0));
        if (!checked.ok) {
            QVERIFY(prompts.messages.last().text.contains(checked.problem));
            source->cancelPending(); // the window may close without asking
        } else if (!refused) {
            expected.update(table, rowid, {{columnName, checked.stored}});
        }
        if (columnName == QLatin1String("Player"))
            player = text;
    }

    // Read back by a connection of its own: the text exactly, and nothing else changed.
    const SessionModel now = SessionModel::read(file);
    QVERIFY2(now == expected, qPrintable(expected.differences(now).join('\n')));

    // And by the program, opened on the file again, through the queries that select by text.
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    if (target.source == 0) {
        const int c = column(w, columnName);
        const QString shown = gridOf(w)->model()->index(0, c).data().toString();
        QCOMPARE(shown, expected.table(table).rows.begin()->second.at(c));
        app.clickCell(0, 0); // the week as the grid shows it selects its row
        QCOMPARE(gridRows(w),
                 modelRows(expected, table, QStringLiteral("Week"), lineEdit(w, "Text1")->text()));
        QCOMPARE(gridRows(w).size(), 1);
    } else if (target.source == 1) {
        if (!player.isEmpty()) { // an empty name matches no row, by design
            showPlayerGames(w, player);
            const QStringList rows = modelRows(expected, table, QStringLiteral("Player"), player);
            QVERIFY(!rows.isEmpty());
            QCOMPARE(gridRows(w), rows);
        }
    } else {
        QStringList roster;
        for (const auto& [rowid, row] : expected.table(QStringLiteral("Players")).rows)
            roster << row.first();
        auto* list = control<QComboBox>(w, "Combo1");
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        QCOMPARE(items, roster);
        showPlayerGames(w, text); // a new name has no games; no pattern matches others
        QCOMPARE(gridRows(w), modelRows(expected, QStringLiteral("Monday"), "Player", text));
    }
    QVERIFY(prompts.messages.isEmpty());
    ++g_roundTrips;
}

void DrillHostileTest::rosterList_data() {
    QTest::addColumn<QString>("text");
    for (const auto& [name, text] : kInputs)
        QTest::addRow("%s", name) << text;
}

void DrillHostileTest::rosterList() {
    QFETCH(QString, text);
    LeagueFolder league(SessionContent::Demo);
    const QString file = league.sessionPath(SessionId::Summer);
    league.exec(SessionId::Summer,
                "INSERT INTO Monday (Match, Player, Rating, Opponent, OPRating, Score, WinLose, "
                "Week) VALUES (9, ?, 5, 'Al', 5, 3, 'W', '1')",
                {text});
    const SessionModel before = SessionModel::read(file);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    showPlayerGames(w, text);
    QCOMPARE(control<QComboBox>(w, "Combo1")->currentText(), text);
    // An empty name is stored as no value, which no name matches.
    const QStringList rows = text.isEmpty()
                                 ? QStringList()
                                 : modelRows(before, QStringLiteral("Monday"), "Player", text);
    QCOMPARE(rows.size(), text.isEmpty() ? 0 : 1);
    QCOMPARE(gridRows(w), rows);
    const bool found = !rows.isEmpty();
    QCOMPARE(label(w, "Label23")->text(), found ? "1" : "0"); // its win, against an equal
    QCOMPARE(label(w, "Label26")->text(), found ? "100" : "0");
    AppDriver::click(w, "cmdPoints");
    QCOMPARE(label(w, "Label33")->text(), found ? "3" : "0");
    QVERIFY(prompts.messages.isEmpty());
    QCOMPARE(SessionModel::read(file), before);
    ++g_roundTrips;
}

void DrillHostileTest::matchReportWeek_data() {
    rosterList_data();
}

void DrillHostileTest::matchReportWeek() {
    QFETCH(QString, text);
    LeagueFolder league(SessionContent::Demo);
    const QString file = league.sessionPath(SessionId::Summer);
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES (?, 'Visitors', 7)", {text});
    for (const char* player : {"Hostile Ann", "Hostile Bo"})
        league.exec(SessionId::Summer, "INSERT INTO Monday (Match, Player, Week) VALUES (1, ?, ?)",
                    {QString::fromLatin1(player), text});
    const SessionModel before = SessionModel::read(file);
    RecordingPrinter printer(1);
    setPrintSetup(&printer);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    prompts.expectInput(text);
    w->printMatchResults();
    setPrintSetup(nullptr);
    QVERIFY(prompts.allAnswered());
    QVERIFY(prompts.messages.isEmpty());
    if (text.isEmpty()) { // the input box's Cancel: nothing is printed
        QCOMPARE(printer.documents.size(), size_t(0));
    } else {
        QCOMPARE(printer.documents.size(), size_t(1));
        const QStringList lines = printer.documents[0]->lines();
        // A title wider than the paper's printable width is shortened with an ellipsis, never
        // run past the margin; what is printed of it is the week as typed.
        const QString title = QStringLiteral("Summer Session - Week ") + text;
        const bool titled = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            return line == title || (line.endsWith(QChar(0x2026)) && line.size() > 40 &&
                                     title.startsWith(line.chopped(1)));
        });
        QVERIFY2(titled, qPrintable(lines.join('\n').left(2000)));
        // Exactly the week's two matches, none of any other week.
        int ours = 0, others = 0;
        for (const QString& line : lines) {
            if (line.contains(QLatin1String("Hostile ")))
                ++ours;
            for (const QString& name : demoRoster())
                others += line.contains(name) ? 1 : 0;
        }
        QCOMPARE(ours, 2);
        QCOMPARE(others, 0);
    }
    QCOMPARE(SessionModel::read(file), before);
    ++g_roundTrips;
}

void DrillHostileTest::backupPath_data() {
    rosterList_data();
}

void DrillHostileTest::backupPath() {
    QFETCH(QString, text);
    LeagueFolder league(SessionContent::Demo);
    const QString file = league.sessionPath(SessionId::Summer);
    const QByteArray session = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QTemporaryDir media;
    const QString typed = media.path() + QLatin1Char('/') + text;
    // The file system takes any name of up to 255 bytes without a slash; an empty name is the
    // folder itself.
    const bool fits = !text.isEmpty() && text.toUtf8().size() <= 255;

    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    prompts.expectMessage(Answer::Ok);
    prompts.expectInput(typed);
    prompts.expectMessage(Answer::Ok);
    w->backupSession();
    QVERIFY(prompts.allAnswered());
    QCOMPARE(prompts.messages.size(), 2);
    const MessageBoxSpec& result = prompts.messages[1];
    const QStringList names =
        QDir(media.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (fits) {
        QCOMPARE(result.title, QStringLiteral("Backup"));
        QCOMPARE(names, QStringList{text});
        QFile copy(typed);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QVERIFY(copy.readAll() == session);
        QVERIFY(checkBackupFile(typed).ok());
    } else {
        QCOMPARE(result.title, QStringLiteral("Backup Failed"));
        QCOMPARE(result.icon, Icon::Critical);
        QVERIFY2(result.text.contains(QLatin1Char('\n')), qPrintable(result.text)); // the reason
        QCOMPARE(names, QStringList());
    }
    QFile again(file);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QVERIFY(again.readAll() == session);
    ++g_roundTrips;
}

void DrillHostileTest::cleanupTestCase() {
    qInfo("%d inputs x places round-tripped", g_roundTrips);
}

QTEST_MAIN(DrillHostileTest)
#include "test_drill_hostile.moc"
