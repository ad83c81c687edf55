// The Select Session dialog, the main window's load, its state and its three views.
#include "support/appdriver.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tallowby;
using namespace tallowby::test;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void openingTheDemoSessionShowsMondaysWeeks();
};

void MainWindowTest::openingTheDemoSessionShowsMondaysWeeks() {
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Tallowby Summer Session"));
    QCOMPARE(app.gridHeadings(), (QStringList{"Week", "Opponent", "Score"}));
    QCOMPARE(app.gridRows().size(), 16);
    QCOMPARE(w->control<QComboBox>("Combo1")->count(), 8);
}

QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
