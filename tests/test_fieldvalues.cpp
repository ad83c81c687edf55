// Numbers and results typed into the edit panels: what the figures cannot count is never written.
#include "support/appdriver.h"
#include "support/keyboard.h"
#include "support/matchnightform.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

using namespace tallowby;
using namespace tallowby::test;

namespace {

const QString kWeekly = QStringLiteral("SELECT rowid, * FROM WeeklyMon ORDER BY rowid");
const QString kMatches = QStringLiteral("SELECT rowid, * FROM Monday ORDER BY rowid");

void fill(const LeagueFolder& league) {
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('9','Sharks',10)");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('10','Jets',8)");
    league.exec(SessionId::Summer, "INSERT INTO Monday VALUES (1,'Ann',5,'Opp',4,'5/4',3,'W','9')");
}

QString fieldText(QWidget* field) {
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->currentText();
    return qobject_cast<QLineEdit*>(field)->text();
}

struct Field {
    const char* name;
    bool games;         // in Edit Games, else in Edit Weekly
    const char* column; // of the clicked record
};

const Field kFields[] = {
    {"Text1", false, "Week"},  {"Text3", false, "Score"},   {"Text4", true, "Match"},
    {"Text6", true, "Rating"}, {"Text8", true, "OPRating"}, {"Text9", true, "Race"},
    {"Text10", true, "Score"}, {"Combo2", true, "WinLose"}, {"Text12", true, "Week"},
};

const Field& fieldNamed(const QString& name) {
    for (const Field& f : kFields) {
        if (name == QLatin1String(f.name))
            return f;
    }
    qFatal("no field %s", qPrintable(name));
}

// Where a kind of value is typed in each screen: the panel's field, and the Match Night form's
// field (txt...) or column of its first line.
struct Kind {
    const char* name;
    const char* weeklyField; // in Edit Weekly, or none
    const char* gamesField;  // in Edit Games, or none
    const char* formField;   // the form's field, or none
    int formColumn;          // the form's column, or -1
    const char* column;      // of the records
};

const Kind kKinds[] = {
    {"week", "Text1", "Text12", "txtWeek", -1, "Week"},
    {"score", "Text3", "Text10", "txtTeamScore", 6, "Score"},
    {"rating", nullptr, "Text6", nullptr, 2, "Rating"},
    {"opponent's rating", nullptr, "Text8", nullptr, 4, "OPRating"},
    {"race", nullptr, "Text9", nullptr, 5, "Race"},
    {"win/lose", nullptr, "Combo2", nullptr, 7, "WinLose"},
    {"match", nullptr, "Text4", nullptr, 0, "Match"},
};

const Kind& kindNamed(const QString& name) {
    for (const Kind& k : kKinds) {
        if (name == QLatin1String(k.name))
            return k;
    }
    qFatal("no kind %s", qPrintable(name));
}

// What a screen made of a typed value: refused, or written as stored.
struct Verdict {
    bool refused = false;
    QString stored;
};

// The value typed into a field of an edit panel, opened by a click on the grid, and saved. A
// refusal is a message naming the field, with nothing of the edit written.
Verdict throughPanel(const char* name, bool games, const QString& column, const QString& typed,
                     bool refusalExpected) {
    LeagueFolder league;
    fill(league);
    const QStringList before =
        league.rows(SessionId::Summer, kWeekly) + league.rows(SessionId::Summer, kMatches);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->show();
    if (games) {
        app.doubleClickCell(0, 0);
        app.clickCell(0, 1);
        prompts.expectMessage(Answer::Yes); // "You entered Week number ..."
    } else {
        app.clickCell(0, 0);
    }
    if (refusalExpected)
        prompts.expectMessage(Answer::Ok);
    typeInto(control(w, name), typed);
    AppDriver::click(control<QToolBar>(w, games ? "Toolbar3" : "Toolbar2"), "Save");
    const QString last = prompts.messages.isEmpty() ? QString() : prompts.messages.last().text;
    if (last.contains(QLatin1String(": \""))) {
        boundSource(w, games ? "Data2" : "Data1")->cancelPending();
        const bool untouched =
            league.rows(SessionId::Summer, kWeekly) + league.rows(SessionId::Summer, kMatches) ==
            before;
        return {true, untouched ? QString() : QStringLiteral("(written all the same)")};
    }
    return {false, league
                       .rows(SessionId::Summer, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = 1")
                                                    .arg(column, games ? "Monday" : "WeeklyMon"))
                       .value(0)};
}

// The value typed into the Match Night form's field or first line, the rest of the night valid,
// and saved.
Verdict throughMatchNight(const Kind& kind, const QString& typed) {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al')");
    const QByteArray before = bytesOf(league.sessionPath(SessionId::Summer));
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    frmMatchNight* form = openMatchNight(w);
    if (!form)
        return {true, QStringLiteral("(no form)")};
    typeInto(formField(form, "txtWeek"), "4");
    typeInto(formField(form, "txtOpponentTeam"), "Sharks");
    typeInto(formField(form, "txtTeamScore"), "12");
    const QStringList line{{}, "Al", "5", "Zed", "6", "5/4", "2", "W"};
    for (int c = 1; c < line.size(); ++c)
        typeMatchCell(form, 0, c, line[c]);
    if (kind.formField)
        typeInto(formField(form, kind.formField), typed);
    else
        typeMatchCell(form, 0, kind.formColumn, typed);
    AppDriver::click(form, "cmdSave");
    Verdict v;
    v.refused = w->findChild<frmMatchNight*>(QStringLiteral("frmMatchNight")) != nullptr &&
                form->isVisible();
    if (v.refused) {
        const QString shown = form->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
        if (!shown.startsWith(QLatin1String("Nothing was saved.")) ||
            bytesOf(league.sessionPath(SessionId::Summer)) != before || !prompts.messages.isEmpty())
            v.stored = QStringLiteral("(refused badly: %1)").arg(shown);
        return v;
    }
    const bool weekly = kind.formField != nullptr;
    v.stored = league
                   .rows(SessionId::Summer, QStringLiteral("SELECT %1 FROM %2")
                                                .arg(kind.column, weekly ? "WeeklyMon" : "Monday"))
                   .value(0);
    return v;
}

} // namespace

class FieldValuesTest : public QObject {
    Q_OBJECT
private slots:
    void typedValuesAreCheckedAtTheWrite_data();
    void typedValuesAreCheckedAtTheWrite();
    void uncountableTextAlreadyInAFileIsReadAsBefore();
    void everyScreenGivesATypedValueTheSameVerdict_data();
    void everyScreenGivesATypedValueTheSameVerdict();
};

void FieldValuesTest::typedValuesAreCheckedAtTheWrite_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusedAs"); // the field's name in the message; empty: accepted
    QTest::addColumn<QString>("stored");    // what the file then holds
    const struct {
        const char* field;
        const char* typed;
        const char* refusedAs;
    } refused[] = {
        {"Text1", "w", "Week"},
        {"Text1", "  ", "Week"},
        {"Text3", "1O", "Score"},
        {"Text3", "12x", "Score"},
        {"Text3", "1,5", "Score"},
        {"Text3", "1e2", "Score"},
        {"Text3", "40000", "Score"},
        {"Text3", " ", "Score"},
        {"Text4", "x", "Match"},
        {"Text6", "r", "Rating"},
        {"Text8", "six", "Opponent's Rating"},
        {"Text9", "five", "Race"},
        {"Text9", "5", "Race"},
        {"Text9", "5/", "Race"},
        {"Text10", "1O", "Score"},
        {"Text10", "99999", "Score"},
        {"Combo2", "won", "Win/Lose"},
        {"Combo2", "x", "Win/Lose"},
        {"Combo2", " ", "Win/Lose"},
        {"Text12", "w", "Week"},
    };
    for (const auto& r : refused) {
        QTest::addRow("%s \"%s\" refused", r.field, r.typed)
            << r.field << r.typed << r.refusedAs << QString();
    }
    const struct {
        const char* field;
        const char* typed;
        const char* stored;
    } accepted[] = {
        {"Text1", "12", "12"},    {"Text1", " 12 ", "12"}, {"Text3", "12", "12"},
        {"Text3", "7.5", "7.5"},  {"Text3", "-2", "-2"},   {"Text3", "", ""},
        {"Text4", "2", "2"},      {"Text4", "", ""},       {"Text6", "6", "6"},
        {"Text6", "", ""},        {"Text8", "3.5", "3.5"}, {"Text8", "", ""},
        {"Text9", "6/5", "6/5"},  {"Text9", "5-4", "5/4"}, {"Text9", "", ""},
        {"Text10", "5.5", "5.5"}, {"Text10", "", ""},      {"Combo2", "w", "W"},
        {"Combo2", "l", "L"},     {"Combo2", "L", "L"},    {"Combo2", "", ""},
        {"Text12", "10", "10"},   {"Text12", "", ""},
    };
    for (const auto& a : accepted) {
        QTest::addRow("%s \"%s\" stored as \"%s\"", a.field, a.typed, a.stored)
            << a.field << a.typed << QString() << a.stored;
    }
}

// Each field is typed into as a person does, in the panel a click on the grid opened, and saved
// with the panel's own button.
void FieldValuesTest::typedValuesAreCheckedAtTheWrite() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, refusedAs);
    QFETCH(QString, stored);
    const Field& f = fieldNamed(field);
    LeagueFolder league;
    fill(league);
    const QStringList weeklyBefore = league.rows(SessionId::Summer, kWeekly);
    const QStringList matchesBefore = league.rows(SessionId::Summer, kMatches);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->show();
    if (f.games) {
        app.doubleClickCell(0, 0); // week 9's matches
        app.clickCell(0, 1);       // Ann's match
        QVERIFY(control(w, "Frame2")->isVisible());
    } else {
        app.clickCell(0, 0); // week 9
        QVERIFY(control(w, "fmWeekly")->isVisible());
    }
    QWidget* input = control(w, f.name);
    typeInto(input, typed);
    if (f.games)
        prompts.expectMessage(Answer::Yes); // "You entered Week number ..."
    if (!refusedAs.isEmpty())
        prompts.expectMessage(Answer::Ok);
    AppDriver::click(control<QToolBar>(w, f.games ? "Toolbar3" : "Toolbar2"), "Save");
    QVERIFY(prompts.allAnswered());
    QVERIFY2(prompts.unexpected.isEmpty(), qPrintable(prompts.unexpected.join('\n')));

    if (refusedAs.isEmpty()) {
        const QString table = f.games ? "Monday" : "WeeklyMon";
        QCOMPARE(
            league.rows(SessionId::Summer,
                        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = 1").arg(f.column, table)),
            QStringList{stored});
        return;
    }
    const QString message = prompts.messages.last().text;
    QVERIFY2(message.contains(refusedAs + ": \"" + typed + "\""), qPrintable(message));
    // Nothing of the edit is written, and what was typed is still there to be put right.
    QCOMPARE(league.rows(SessionId::Summer, kWeekly), weeklyBefore);
    QCOMPARE(league.rows(SessionId::Summer, kMatches), matchesBefore);
    QCOMPARE(fieldText(input), typed);
}

// A file written elsewhere may hold text the figures cannot count: it opens, the figures read it
// as they always have, and a record holding it can still be edited in its other fields.
void FieldValuesTest::uncountableTextAlreadyInAFileIsReadAsBefore() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1','Sharks',8)");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('2','Jets','1O')");
    league.exec(SessionId::Summer,
                "INSERT INTO Monday VALUES (1,'Ann','r','Opp','six','five',3,'won','2')");
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->show();
    AppDriver::click(control(w, "Toolbar1"), "Points");
    QCOMPARE(label(w, "Label5")->text(), QStringLiteral("16")); // "1O" counts the 8 before it

    app.clickCell(1, 0);
    typeInto(lineEdit(w, "Text2"), "Jets II");
    AppDriver::click(control<QToolBar>(w, "Toolbar2"), "Save");
    QCOMPARE(league.rows(SessionId::Summer, "SELECT * FROM WeeklyMon WHERE Week = '2'"),
             QStringList{"2|Jets II|1O"});

    AppDriver::click(control<QToolBar>(w, "Toolbar2"), "Hide");
    app.doubleClickCell(1, 0);
    app.clickCell(0, 1);
    typeInto(lineEdit(w, "Text7"), "Other");
    prompts.expectMessage(Answer::Yes);
    AppDriver::click(control<QToolBar>(w, "Toolbar3"), "Save");
    QCOMPARE(league.rows(SessionId::Summer, "SELECT * FROM Monday"),
             QStringList{"1|Ann|r|Other|six|five|3|won|2"});
    QVERIFY(prompts.allAnswered());
    QCOMPARE(prompts.messages.size(), 1);
}

void FieldValuesTest::everyScreenGivesATypedValueTheSameVerdict_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // null: refused
    const struct {
        const char* kind;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"week", "12", "12"},
        {"week", " 12 ", "12"},
        {"week", "07", "7"},
        {"week", "w", nullptr},
        {"week", "4.5", nullptr},
        {"week", "-4", nullptr},
        {"score", "12", "12"},
        {"score", "7.5", "7.5"},
        {"score", "-2", "-2"},
        {"score", "", ""},
        {"score", " ", nullptr},
        {"score", "1O", nullptr},
        {"score", "40000", nullptr},
        {"rating", "6", "6"},
        {"rating", "3.5", "3.5"},
        {"rating", "05", "5"},
        {"rating", "100", nullptr},
        {"rating", "-1", nullptr},
        {"opponent's rating", "0", "0"},
        {"opponent's rating", "six", nullptr},
        {"race", "5/4", "5/4"},
        {"race", "5-4", "5/4"}, // as the scoring sheet prints it
        {"race", " 5 - 4 ", "5/4"},
        {"race", "07/5", "7/5"},
        {"race", "5", nullptr},
        {"race", "5/4/3", nullptr},
        {"win/lose", "w", "W"},
        {"win/lose", "L", "L"},
        {"win/lose", "won", nullptr},
        {"match", "2", "2"},
        {"match", "2.5", nullptr},
        {"match", "x", nullptr},
    };
    for (const auto& c : cases) {
        QTest::addRow("%s \"%s\"", c.kind, c.typed)
            << c.kind << c.typed << (c.stored ? QString::fromLatin1(c.stored) : QString());
    }
}

// The same typed value passes or fails, and is stored in the same form, in Edit Weekly, Edit
// Games and the Match Night form alike.
void FieldValuesTest::everyScreenGivesATypedValueTheSameVerdict() {
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const Kind& k = kindNamed(kind);
    const Verdict expected{stored.isNull(), stored.isNull() ? QString() : stored};
    const auto same = [&](const Verdict& v, const char* screen) {
        if (v.refused == expected.refused && v.stored == expected.stored)
            return true;
        qWarning("%s: %s \"%s\"", screen, v.refused ? "refused" : "stored", qPrintable(v.stored));
        return false;
    };
    if (k.weeklyField)
        QVERIFY(same(throughPanel(k.weeklyField, false, k.column, typed, expected.refused),
                     "Edit Weekly"));
    QVERIFY(
        same(throughPanel(k.gamesField, true, k.column, typed, expected.refused), "Edit Games"));
    QVERIFY(same(throughMatchNight(k, typed), "Match Night"));
}

QTEST_MAIN(FieldValuesTest)
#include "test_fieldvalues.moc"
