// Reading the registered owner from the settings store, and the About window that shows it.
#include "support/scriptedprompts.h"

#include "dialogs/frmsplash.h"
#include "dialogs/platformline.h"
#include "platform/registry.h"
#include "platform/settingsstore.h"

#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QSysInfo>
#include <QTest>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

using namespace tallowby;
using namespace tallowby::test;

namespace {

// The full path, root name included, under which the owner value is read; kCurrentVersion below is
// the same path without its root, which is the sub-key SplitKeyPath is expected to return for it.
const QString kOwnerKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\"
                                         "CurrentVersion");
const QString kCurrentVersion = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion");

// Keys and string values held in memory; names matched without regard to case, as the platform
// does. Counts every read so that a test can tell when the store was asked.
class MapSettingsStore : public SettingsStore {
public:
    // Registers this object through setSettingsStore so that every registry read made during the
    // test reaches the map below; the destructor sets it back to null when the test's scope ends,
    // so a store only answers inside the test that made it.
    MapSettingsStore() { setSettingsStore(this); }
    ~MapSettingsStore() override { setSettingsStore(nullptr); }

    // operator[] on the outer map creates an empty value map, so the key exists with no values: a
    // lookup then finds the key but not the value name and ends at std::nullopt.
    void addKey(KeyHandle root, const QString& subKey) { keys_[path(root, subKey)]; }
    void setValue(KeyHandle root, const QString& subKey, const QString& name,
                  const QByteArray& value) {
        // Value names are stored lower-cased, so "RegisteredOwner" and "registeredowner" land on
        // one entry; operator[] also creates the key when addKey was not called first.
        keys_[path(root, subKey)][name.toLower()] = value;
    }

    // Counts the read before looking anything up, so a miss counts as much as a hit; the tests use
    // this to tell "the store was asked and had nothing" from "the store was never asked".
    std::optional<QByteArray> stringValue(KeyHandle root, const QString& subKey,
                                          const QString& name) override {
        ++reads;
        // value() returns a copy, and an empty map when the path is absent, so an unknown key and
        // an unknown value name both reach the std::nullopt branch without inserting anything.
        const auto values = keys_.value(path(root, subKey));
        const auto it = values.constFind(name.toLower());
        if (it == values.constEnd())
            return std::nullopt;
        return it.value();
    }

    int reads = 0;

private:
    // Builds the map key as the root handle in decimal, a colon, then the lower-cased sub-key, so
    // "SOFTWARE\\X" and "software\\x" under one root share an entry while different roots never
    // do.
    static QString path(KeyHandle root, const QString& subKey) {
        return QString::number(root) + QLatin1Char(':') + subKey.toLower();
    }
    // Outer key from path(); inner map from lower-cased value name to the raw bytes the test
    // stored.
    QMap<QString, QMap<QString, QByteArray>> keys_;
};

// The message box SplitKeyPath is expected to raise for a malformed path: the fixed text followed
// by the path itself, an empty title, a lone OK button and no icon; it is compared field by field
// with what ScriptedPrompts recorded.
MessageBoxSpec incorrectFormat(const QString& path) {
    return {QStringLiteral("Incorrect Format:\n\n") + path, QString(), Buttons::Ok, Icon::None};
}

} // namespace

class RegistryTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rootKeyHandleKnowsTheSevenExactNames_data();
    void rootKeyHandleKnowsTheSevenExactNames();
    void splitKeyPath_data();
    void splitKeyPath();
    void getStringValue_data();
    void getStringValue();
    void fullNameIsTheFirstFieldOfTheComment_data();
    void fullNameIsTheFirstFieldOfTheComment();
    void platformStoreGivesTheAccountsFullName();

    void aboutShowsTheWindowAsDesigned();
    void aboutNoticeIsTheLicenceAndFits();
    void platformLineFitsItsPlace_data();
    void platformLineFitsItsPlace();
    void aboutShowsTheOwnerInRedOrError_data();
    void aboutShowsTheOwnerInRedOrError();
    void aboutReadsTheOwnerOncePerRun();
};

// frmSplash::showWindow reuses a window that is already loaded, so deleting any left-over one
// makes each test build and read its own; deleting a null pointer does nothing.
void RegistryTest::init() {
    delete frmSplash::loaded();
}

// Deletes the window this test created so that none is carried over to the next test.
void RegistryTest::cleanup() {
    delete frmSplash::loaded();
}

// Only the seven exact upper-case root names map to a handle; each failing row yields 0, whether
// it differs by case, a trailing blank, an abbreviation, a bare prefix or nothing at all.
void RegistryTest::rootKeyHandleKnowsTheSevenExactNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<quintptr>("handle");
    QTest::newRow("classes root") << "HKEY_CLASSES_ROOT" << rootkey::ClassesRoot;
    QTest::newRow("current user") << "HKEY_CURRENT_USER" << rootkey::CurrentUser;
    QTest::newRow("local machine") << "HKEY_LOCAL_MACHINE" << rootkey::LocalMachine;
    QTest::newRow("users") << "HKEY_USERS" << rootkey::Users;
    QTest::newRow("performance data") << "HKEY_PERFORMANCE_DATA" << rootkey::PerformanceData;
    QTest::newRow("current config") << "HKEY_CURRENT_CONFIG" << rootkey::CurrentConfig;
    QTest::newRow("dyn data") << "HKEY_DYN_DATA" << rootkey::DynData;
    QTest::newRow("one letter off by case") << "HKEY_LOCAL_MACHINe" << quintptr(0);
    QTest::newRow("lower case") << "hkey_users" << quintptr(0);
    QTest::newRow("trailing blank") << "HKEY_USERS " << quintptr(0);
    QTest::newRow("short form") << "HKLM" << quintptr(0);
    QTest::newRow("prefix only") << "HKEY_" << quintptr(0);
    QTest::newRow("empty") << "" << quintptr(0);
}

// A handle of 0 in the data stands for "not a root name", compared directly with RootKeyHandle's
// result.
void RegistryTest::rootKeyHandleKnowsTheSevenExactNames() {
    QFETCH(QString, name);
    QFETCH(quintptr, handle);
    QCOMPARE(Registry::RootKeyHandle(name), handle);
}

// The rows separate three outcomes: a known root gives its handle and the rest after the first
// backslash; a trailing separator, an all-lower-case root or a missing root name raises the
// Incorrect Format message and gives 0 with an empty sub-key; an unknown or mixed-case root gives
// 0 but keeps the sub-key and raises no message.
void RegistryTest::splitKeyPath_data() {
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<quintptr>("root");
    QTest::addColumn<QString>("subKey");
    QTest::addColumn<bool>("malformed");
    QTest::newRow("root and sub-key")
        << kOwnerKey << rootkey::LocalMachine << kCurrentVersion << false;
    // Only the first backslash divides: "HKEY_CURRENT_USER\\a\\b" gives the current-user handle
    // and the sub-key "a\\b".
    QTest::newRow("split at the first separator")
        << "HKEY_CURRENT_USER\\a\\b" << rootkey::CurrentUser << "a\\b" << false;
    QTest::newRow("root only") << "HKEY_USERS" << rootkey::Users << "" << false;
    // A path that ends in a backslash is malformed even though its root name is valid, and its
    // sub-key comes back empty.
    QTest::newRow("ends with a separator")
        << "HKEY_LOCAL_MACHINE\\SOFTWARE\\" << quintptr(0) << "" << true;
    QTest::newRow("root and separator only")
        << "HKEY_CURRENT_CONFIG\\" << quintptr(0) << "" << true;
    QTest::newRow("lower-case root") << "hkey_local_machine\\SOFTWARE" << quintptr(0) << "" << true;
    QTest::newRow("no root name") << "SOFTWARE\\Microsoft" << quintptr(0) << "" << true;
    QTest::newRow("empty") << "" << quintptr(0) << "" << true;
    QTest::newRow("root off by case, no message")
        << "HKEY_Local_Machine\\SOFTWARE" << quintptr(0) << "SOFTWARE" << false;
    QTest::newRow("unknown root, no message")
        << "HKEY_LOCAL\\SOFTWARE" << quintptr(0) << "SOFTWARE" << false;
}

void RegistryTest::splitKeyPath() {
    QFETCH(QString, keyPath);
    QFETCH(quintptr, root);
    QFETCH(QString, subKey);
    QFETCH(bool, malformed);
    // ScriptedPrompts is set up before the call so the message box is captured and answered; it is
    // told to expect one only for malformed rows, and the recorded list is compared exactly, so an
    // extra or a missing message fails the row.
    ScriptedPrompts prompts;
    if (malformed)
        prompts.expectMessage(Answer::Ok);

    const Registry::KeyPath split = Registry::SplitKeyPath(keyPath);

    QCOMPARE(split.root, root);
    QCOMPARE(split.subKey, subKey);
    QCOMPARE(prompts.messages,
             malformed ? QList<MessageBoxSpec>{incorrectFormat(keyPath)} : QList<MessageBoxSpec>{});
}

// Each row stores its owner bytes under the local-machine CurrentVersion key and reads
// RegisteredOwner back through GetStringValue; asksStore says whether the path got far enough to
// reach the store, which is checked against the read counter.
void RegistryTest::getStringValue_data() {
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<QByteArray>("owner"); // stored under CurrentVersion; null: no value
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("malformed");
    QTest::addColumn<bool>("asksStore"); // false: the path names no root

    const QByteArray none;
    QTest::newRow("owner") << kOwnerKey << QByteArray("Pat Lee") << "Pat Lee" << false << true;
    // The reader's buffer holds 255 characters including the terminating zero: 254 characters plus
    // the zero make 255 and come back whole, while 255 plus the zero make 256 and give "Error"
    // rather than a shortened name.
    QTest::newRow("254 characters fit whole")
        << kOwnerKey << QByteArray(254, 'x') << QString(254, QLatin1Char('x')) << false << true;
    QTest::newRow("255 characters leave no room for the zero")
        << kOwnerKey << QByteArray(255, 'x') << "Error" << false << true;
    // Blanks are trimmed only at the front: "   Pat Lee" loses its three leading blanks, while two
    // trailing blanks survive in the next row.
    QTest::newRow("leading blanks trimmed")
        << kOwnerKey << QByteArray("   Pat Lee") << "Pat Lee" << false << true;
    QTest::newRow("trailing blanks kept")
        << kOwnerKey << QByteArray("Pat Lee  ") << "Pat Lee  " << false << true;
    // An empty value and an all-blank value both come back as an empty string, not "Error": the
    // value exists, so the read succeeds.
    QTest::newRow("empty owner") << kOwnerKey << QByteArray("") << "" << false << true;
    QTest::newRow("only blanks") << kOwnerKey << QByteArray("    ") << "" << false << true;
    QTest::newRow("accented name")
        << kOwnerKey << QByteArray("Jos\xc3\xa9 N\xc3\xba\xc3\xb1\x65z")
        << QString::fromUtf8("Jos\xc3\xa9 N\xc3\xba\xc3\xb1\x65z") << false << true;
    // A missing value and a missing key both give "Error", yet each still counts one read because
    // the path itself was well formed.
    QTest::newRow("no owner value") << kOwnerKey << none << "Error" << false << true;
    QTest::newRow("key that does not exist") << "HKEY_LOCAL_MACHINE\\SOFTWARE\\Nowhere"
                                             << QByteArray("Pat Lee") << "Error" << false << true;
    // The sub-key may differ in case from what was stored because MapSettingsStore lower-cases it;
    // the root name, by contrast, has to be exact.
    QTest::newRow("sub-key names are not case-sensitive")
        << "HKEY_LOCAL_MACHINE\\software\\microsoft\\windows\\currentversion"
        << QByteArray("Pat Lee") << "Pat Lee" << false << true;
    // Malformed paths raise the message, return an empty string and never reach the store.
    QTest::newRow("path ending in a separator")
        << kOwnerKey + QLatin1Char('\\') << QByteArray("Pat Lee") << "" << true << false;
    QTest::newRow("lower-case root")
        << "hkey_local_machine\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion"
        << QByteArray("Pat Lee") << "" << true << false;
    // A root name off by one letter's case splits to root 0 without a message, so the call returns
    // an empty string without asking the store.
    QTest::newRow("root off by case: empty, no message")
        << "HKEY_LOCAL_MACHINe\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion"
        << QByteArray("Pat Lee") << "" << false << false;
}

void RegistryTest::getStringValue() {
    QFETCH(QString, keyPath);
    QFETCH(QByteArray, owner);
    QFETCH(QString, expected);
    QFETCH(bool, malformed);
    QFETCH(bool, asksStore);
    ScriptedPrompts prompts;
    if (malformed)
        prompts.expectMessage(Answer::Ok);
    MapSettingsStore store;
    store.addKey(rootkey::LocalMachine, kCurrentVersion);
    // A default QByteArray in the data means "no value stored", while QByteArray("") stores an
    // empty value; isNull tells the two apart.
    if (!owner.isNull())
        store.setValue(rootkey::LocalMachine, kCurrentVersion, QStringLiteral("RegisteredOwner"),
                       owner);

    QCOMPARE(Registry::GetStringValue(keyPath, QStringLiteral("RegisteredOwner")), expected);
    QCOMPARE(prompts.messages,
             malformed ? QList<MessageBoxSpec>{incorrectFormat(keyPath)} : QList<MessageBoxSpec>{});
    // One call of GetStringValue on a well-formed path asks the store exactly once.
    QCOMPARE(store.reads, asksStore ? 1 : 0);
}

// The full name is the first comma-separated field of the account comment; an empty comment or an
// empty first field gives no name at all rather than an empty one.
void RegistryTest::fullNameIsTheFirstFieldOfTheComment_data() {
    QTest::addColumn<QByteArray>("comment");
    QTest::addColumn<QByteArray>("fullName"); // null: none
    QTest::newRow("full comment") << QByteArray("Pat Lee,Room 4,555-1234,,")
                                  << QByteArray("Pat Lee");
    QTest::newRow("name only") << QByteArray("Pat Lee") << QByteArray("Pat Lee");
    QTest::newRow("empty") << QByteArray("") << QByteArray();
    QTest::newRow("empty first field") << QByteArray(",Room 4,,") << QByteArray();
    QTest::newRow("accented") << QByteArray("Jos\xc3\xa9,,,") << QByteArray("Jos\xc3\xa9");
}

void RegistryTest::fullNameIsTheFirstFieldOfTheComment() {
    QFETCH(QByteArray, comment);
    QFETCH(QByteArray, fullName);
    const std::optional<QByteArray> got = fullNameFromComment(comment);
    // A null fullName in the data stands for "no name", so presence is compared first and the text
    // only when a name came back.
    QCOMPARE(got.has_value(), !fullName.isNull());
    if (got)
        QCOMPARE(*got, fullName);
}

// On Unix the settings store answers RegisteredOwner under the owner key from the current
// account's full name; the expected text is derived from the password entry the same way, and any
// other value name or key gives "Error".
void RegistryTest::platformStoreGivesTheAccountsFullName() {
#if defined(Q_OS_UNIX)
    // The account's comment field may be null, which is read here as an empty comment.
    const passwd* entry = getpwuid(getuid());
    QVERIFY(entry);
    const QByteArray name = QByteArray(entry->pw_gecos ? entry->pw_gecos : "").split(',').first();
    // The name with its terminating zero has to fit the reader's 255 characters.
    const QString expected = !name.isEmpty() && name.size() < 255 ? QString::fromLocal8Bit(name)
                                                                  : QStringLiteral("Error");
    ScriptedPrompts prompts;
    QCOMPARE(Registry::GetStringValue(kOwnerKey, QStringLiteral("RegisteredOwner")), expected);
    // Upper-casing the path changes only the sub-key, since the root name is already upper case,
    // and the value name is lower-cased; both lookups must still find the same owner.
    QCOMPARE(Registry::GetStringValue(kOwnerKey.toUpper(), QStringLiteral("registeredowner")),
             expected);
    // Anything else is not there.
    QCOMPARE(Registry::GetStringValue(kOwnerKey, QStringLiteral("ProductId")),
             QStringLiteral("Error"));
    QCOMPARE(Registry::GetStringValue(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE"),
                                      QStringLiteral("RegisteredOwner")),
             QStringLiteral("Error"));
    QCOMPARE(Registry::GetStringValue(QStringLiteral("HKEY_CURRENT_USER\\Software\\Tallowby"),
                                      QStringLiteral("RegisteredOwner")),
             QStringLiteral("Error"));
#else
    // On other platforms the platform's own registry would be read, so the expected owner cannot
    // be derived here.
    QSKIP("the platform's own registry answers here");
#endif
}

// Builds the About window against an empty store and checks its fixed parts: labels and their
// texts, fonts, the platform line, colours, picture, notice and Close button.
void RegistryTest::aboutShowsTheWindowAsDesigned() {
    ScriptedPrompts prompts;
    MapSettingsStore store;
    frmSplash* about = frmSplash::showWindow();
    QVERIFY(about->isVisible());
    // No title bar shows a caption; the title names the window to a screen reader and the
    // window list.
    QCOMPARE(about->windowTitle(), QStringLiteral("About Tallowby"));
    QVERIFY(!(about->windowFlags() & Qt::WindowTitleHint));

    // Object name and exact text of each label whose text never changes.
    struct Expected {
        const char* name;
        const char* text;
    };
    for (const Expected& e : {Expected{"lblProductName", "Tallowby"},
                              Expected{"Label2", "Version 1.0"}, Expected{"Label5", "UserName"}}) {
        auto* l = about->findChild<QLabel*>(QLatin1String(e.name));
        QVERIFY2(l, e.name);
        QCOMPARE(l->text(), QLatin1String(e.text));
    }
    const QFont product = about->findChild<QLabel*>(QStringLiteral("lblProductName"))->font();
    // Exact point sizes are checked, not rounded ones: 27.75 for the product name and 13.5 for the
    // platform line.
    QCOMPARE(product.pointSizeF(), 27.75);
    QVERIFY(product.bold() && product.underline());
    const QFont platform = about->findChild<QLabel*>(QStringLiteral("lblPlatform"))->font();
    QCOMPARE(platform.pointSizeF(), 13.5);
    QVERIFY(platform.bold());
    auto* platformLabel = about->findChild<QLabel*>(QStringLiteral("lblPlatform"));
    QVERIFY(platformLabel->alignment() & Qt::AlignRight);
    // The system this runs on, by the first word of its own name at least, whole on the window.
    const QString shown = platformLabel->text();
    QVERIFY(!shown.isEmpty());
    // The platform line passes if its first word starts the system's pretty product name or if it
    // is the kernel type ignoring case, the fallback platformLine uses when no name fits.
    QVERIFY2(QSysInfo::prettyProductName().startsWith(shown.section(QLatin1Char(' '), 0, 0)) ||
                 shown.compare(QSysInfo::kernelType(), Qt::CaseInsensitive) == 0,
             qPrintable(shown));
    // The text must not be wider than its label, and the label, mapped into window coordinates,
    // must lie wholly inside the window, so neither clipping nor overhang passes.
    QVERIFY(platformLabel->fontMetrics().horizontalAdvance(shown) <= platformLabel->width());
    const QRect onWindow(platformLabel->mapTo(about, QPoint()), platformLabel->size());
    QVERIFY2(about->rect().contains(onWindow), qPrintable(shown));

    auto* frame = about->findChild<QWidget*>(QStringLiteral("fraMainFrame"));
    QVERIFY(frame);
    // The frame's background is a pure green of (0, 128, 0).
    QCOMPARE(frame->palette().color(QPalette::Window), QColor(0, 128, 0));
    QVERIFY(!about->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
    QVERIFY(!about->findChild<QLabel*>(QStringLiteral("Label1"))->text().isEmpty());
    auto* close = about->findChild<QPushButton*>(QStringLiteral("Command1"));
    QVERIFY(close);
    QCOMPARE(close->text(), QStringLiteral("Close"));
    // The Close button's parent is the window itself, not fraMainFrame.
    QCOMPARE(close->parentWidget(), about); // on the window, not in the frame
}

void RegistryTest::aboutNoticeIsTheLicenceAndFits() {
    ScriptedPrompts prompts;
    MapSettingsStore store;
    frmSplash* about = frmSplash::showWindow();
    auto* notice = about->findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(notice);
    const QString text = notice->text();
    // The required licence phrases are matched case-sensitively, since contains() defaults to
    // that; the forbidden words below are matched ignoring case.
    for (const char* needed : {"copyright", "free software", "GNU General Public License",
                               "version 3 or", "later version", "no warranty"})
        QVERIFY2(text.contains(QLatin1String(needed)), needed);
    // Free software may be copied and passed on: nothing in the notice may say otherwise.
    for (const char* forbidden : {"prosecut", "permission", "against the law"})
        QVERIFY2(!text.contains(QLatin1String(forbidden), Qt::CaseInsensitive), forbidden);
    // Every line of it shows inside its place, above the line drawn under it.
    QVERIFY(notice->wordWrap());
    // heightForWidth at the label's current width is the height its wrapped text needs; that must
    // not exceed the label's own height, or the last lines would be cut off.
    QVERIFY2(notice->heightForWidth(notice->width()) <= notice->height(),
             qPrintable(QString::number(notice->heightForWidth(notice->width()))));
    auto* rule = about->findChild<QWidget*>(QStringLiteral("Line1"));
    QVERIFY(rule);
    // The wrapped text's bottom, measured from the label's top, must not pass the bottom of the
    // rule widget.
    QVERIFY(notice->y() + notice->heightForWidth(notice->width()) <= rule->y() + rule->height());
}

// The room column counts characters. The longest choice that fits wins: the whole pretty name,
// else its first word and the version, else the first word alone; the capitalised kernel name is
// used when there is no pretty name, and also when nothing fits.
void RegistryTest::platformLineFitsItsPlace_data() {
    QTest::addColumn<QString>("pretty");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("kernel");
    QTest::addColumn<int>("room"); // characters
    QTest::addColumn<QString>("line");
    const QString debian = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    QTest::newRow("whole name") << debian << "12"
                                << "linux" << 40 << debian;
    // With room 12, the whole 30-character name does not fit, while first word plus version is 9
    // characters and does.
    QTest::newRow("first word and version") << debian << "12"
                                            << "linux" << 12 << "Debian 12";
    QTest::newRow("first word") << debian << "12"
                                << "linux" << 7 << "Debian";
    // With room 2 nothing fits, so the shortest choice is used, the capitalised kernel name of 5
    // characters, even though it exceeds the room.
    QTest::newRow("nothing fits: the shortest") << debian << "12"
                                                << "linux" << 2 << "Linux";
    QTest::newRow("version unknown") << "Arch Linux"
                                     << "unknown"
                                     << "linux" << 8 << "Arch";
    // With no pretty name the kernel name is shown with its first letter in upper case; with
    // nothing known at all, the line is empty.
    QTest::newRow("no name: the kernel") << ""
                                         << ""
                                         << "linux" << 20 << "Linux";
    QTest::newRow("Windows") << "Windows 10 Version 22H2"
                             << "10"
                             << "winnt" << 12 << "Windows 10";
    QTest::newRow("nothing known") << ""
                                   << ""
                                   << "" << 20 << "";
}

void RegistryTest::platformLineFitsItsPlace() {
    QFETCH(QString, pretty);
    QFETCH(QString, version);
    QFETCH(QString, kernel);
    QFETCH(int, room);
    QFETCH(QString, line);
    // The lambda measures by character count, so room is compared with text.size() instead of
    // pixel widths.
    QCOMPARE(platformLine({pretty, version, kernel},
                          [room](const QString& text) { return text.size() <= room; }),
             line);
}

// Whatever the owner lookup gives is what Label6 shows: a missing value or one of 300 characters,
// past the 255-character limit, both show "Error".
void RegistryTest::aboutShowsTheOwnerInRedOrError_data() {
    QTest::addColumn<QByteArray>("owner");
    QTest::addColumn<QString>("shown");
    QTest::newRow("owner") << QByteArray("Pat Lee") << "Pat Lee";
    QTest::newRow("no owner") << QByteArray() << "Error";
    QTest::newRow("owner too long") << QByteArray(300, 'x') << "Error";
}

void RegistryTest::aboutShowsTheOwnerInRedOrError() {
    QFETCH(QByteArray, owner);
    QFETCH(QString, shown);
    ScriptedPrompts prompts;
    MapSettingsStore store;
    store.addKey(rootkey::LocalMachine, kCurrentVersion);
    if (!owner.isNull())
        store.setValue(rootkey::LocalMachine, kCurrentVersion, QStringLiteral("RegisteredOwner"),
                       owner);

    frmSplash* about = frmSplash::showWindow();
    auto* label = about->findChild<QLabel*>(QStringLiteral("Label6"));
    QVERIFY(label);
    QCOMPARE(label->text(), shown);
    // The owner label is red whether it shows a name or "Error".
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// Shows, closes and shows again the About window while changing the owner in between: the second
// showing must reuse the same window at the same place with the first owner, and the store must
// have been read only once.
void RegistryTest::aboutReadsTheOwnerOncePerRun() {
    ScriptedPrompts prompts;
    MapSettingsStore store;
    // No addKey here: setValue creates the key itself through operator[].
    store.setValue(rootkey::LocalMachine, kCurrentVersion, QStringLiteral("RegisteredOwner"),
                   "Pat Lee");

    frmSplash* first = frmSplash::showWindow();
    const QPoint place = first->pos();
    QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    // Close hides the window rather than deleting it, since loaded() still returns the same object
    // afterwards.
    QVERIFY(!first->isVisible());
    QCOMPARE(frmSplash::loaded(), first);

    store.setValue(rootkey::LocalMachine, kCurrentVersion, QStringLiteral("RegisteredOwner"),
                   "Sam Ray");
    frmSplash* second = frmSplash::showWindow();
    QCOMPARE(second, first);
    QVERIFY(second->isVisible());
    QCOMPARE(second->pos(), place);
    QCOMPARE(second->findChild<QLabel*>(QStringLiteral("Label6"))->text(),
             QStringLiteral("Pat Lee"));
    QCOMPARE(store.reads, 1);
}

QTEST_MAIN(RegistryTest)
#include "test_registry.moc"
