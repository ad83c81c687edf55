#include "season/csvexport.h"

#include "data/querycatalogue.h"
#include "data/schema.h"
#include "data/sqlitehandle.h"
#include "season/nightrecords.h"
#include "season/sessionreader.h"
#include "season/standings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tallowby::season {

namespace {

// A value as the file stores it: whole numbers without a fraction, other numbers in SQLite's
// own text, texts as they are, NULL empty.
QString storedText(const StoredRow& row, int column) {
    if (const std::optional<qint64> whole = row.wholeNumber(column))
        return QString::number(*whole);
    return row.text(column);
}

// Every row of a table under the given columns, looked up by name so that a file whose columns
// lie in another order still gives them under the right heading. A value is a text as the file
// holds it: a week "3" in a text column stays a text, a score typed as a word in a number
// column too.
Status tableRows(SessionReader& reader, const QString& table, const QStringList& columns,
                 QList<CsvRecord>* rows) {
    QStringList quoted;
    for (const QString& c : columns)
        quoted << sqlite::quoteIdentifier(c);
    // Only names of the program's own tables and columns go into the text.
    const Query query{QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                          .arg(quoted.join(QLatin1Char(',')), sqlite::quoteIdentifier(table)),
                      {},
                      table};
    return reader.read(query, [&](const StoredRow& stored) {
        CsvRecord row;
        for (int i = 0; i < static_cast<int>(columns.size()); ++i)
            row << CsvValue{storedText(stored, i), stored.isText(i)};
        rows->append(row);
    });
}

} // namespace

namespace {

// Spreadsheets read a field that begins with one of these as a formula (a tab or carriage
// return is dropped by some first, uncovering what follows).
bool startsLikeAFormula(const QString& value) {
    if (value.isEmpty())
        return false;
    switch (value.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

bool isPlainNumber(const QString& value) {
    // ASCII digits only, and the whole text: "-3\n" or "-\u0663" is no number to a spreadsheet.
    static const QRegularExpression number(QRegularExpression::anchoredPattern(
        QStringLiteral("[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?")));
    return number.match(value).hasMatch();
}

} // namespace

QString spreadsheetText(const QString& value) {
    // The apostrophe is the mark spreadsheets themselves use for "text, as typed"; a signed
    // number is left alone so that it stays a number.
    if (startsLikeAFormula(value) && !isPlainNumber(value))
        return QLatin1Char('\'') + value;
    return value;
}

QString csvField(const QString& raw, bool text) {
    const QString value = spreadsheetText(raw);
    const bool quote = text || value.contains(QLatin1Char(',')) ||
                       value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('\n')) ||
                       value.contains(QLatin1Char('\r')) || value.startsWith(QLatin1Char(' ')) ||
                       value.endsWith(QLatin1Char(' '));
    if (!quote)
        return value;
    QString doubled = value;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QByteArray csvFile(const QStringList& headings, const QList<CsvRecord>& records) {
    QByteArray bytes("\xEF\xBB\xBF");
    const auto line = [&bytes](QStringList fields) {
        // A row of one empty field would be an empty line, which readers skip as no row.
        if (fields == QStringList{QString()})
            fields.first() = QStringLiteral("\"\"");
        bytes += fields.join(QLatin1Char(',')).toUtf8();
        bytes += "\r\n";
    };
    QStringList fields;
    for (const QString& h : headings)
        fields << csvField(h);
    line(fields);
    for (const CsvRecord& record : records) {
        fields.clear();
        for (const CsvValue& v : record)
            fields << csvField(v.value, v.text);
        line(fields);
    }
    return bytes;
}

QString sessionShortName(SessionId id) {
    switch (id) {
    case SessionId::Summer:
        return QStringLiteral("Summer");
    case SessionId::Spring:
        return QStringLiteral("Spring");
    case SessionId::Fall:
        return QStringLiteral("Fall");
    }
    return {};
}

Status sessionCsvFiles(const QString& sessionPath, SessionId id, std::vector<CsvFile>* out) {
    SessionReader reader(sessionPath);
    if (!reader.status())
        return reader.status();
    const QString prefix = sessionShortName(id) + QLatin1Char('-');
    std::vector<CsvFile> files;
    for (const LeagueNight& n : kNights) {
        QList<CsvRecord> weekly, matches;
        if (Status s = tableRows(reader, QString::fromLatin1(n.weeklyTable),
                                 schema::weeklyColumns(), &weekly);
            !s)
            return s;
        if (Status s = tableRows(reader, QString::fromLatin1(n.matchTable), schema::matchColumns(),
                                 &matches);
            !s)
            return s;
        if (weekly.isEmpty() && matches.isEmpty())
            continue;
        NightRecords records;
        if (Status s = readNightRecords(sessionPath, n.id, &records); !s)
            return s;
        // In the order the overview's table opens in, so the file reads as the table does.
        std::vector<Standing> ordered = standingsOf(records);
        sortByPercent(&ordered);
        QList<CsvRecord> standings;
        for (const Standing& st : ordered) {
            // The name is a text; a figure is a number unless it is none ("-", blank).
            CsvRecord record;
            for (const QString& t : st.texts())
                record << CsvValue{t, record.isEmpty() || !isPlainNumber(t)};
            standings << record;
        }
        const QString night = prefix + QLatin1String(n.dayName);
        files.push_back(
            {night + QLatin1String("-weekly.csv"), csvFile(schema::weeklyColumns(), weekly)});
        files.push_back(
            {night + QLatin1String("-matches.csv"), csvFile(schema::matchColumns(), matches)});
        files.push_back(
            {night + QLatin1String("-standings.csv"), csvFile(standingsHeadings(), standings)});
    }
    QList<CsvRecord> roster;
    if (Status s = tableRows(reader, QStringLiteral("Players"), schema::rosterColumns(), &roster);
        !s)
        return s;
    files.push_back(
        {prefix + QLatin1String("players.csv"), csvFile(schema::rosterColumns(), roster)});
    *out = std::move(files);
    return {};
}

Status writeCsvFiles(const QString& folder, const std::vector<CsvFile>& files,
                     QStringList* written) {
    const QDir dir(folder);
    if (!QFileInfo(folder).isDir())
        return Status::failure(
            QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder)));
    for (const CsvFile& f : files) {
        const QString path = dir.filePath(f.fileName);
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            return Status::failure(QStringLiteral("%1 exists already; nothing was written.")
                                       .arg(QDir::toNativeSeparators(path)));
    }
    QStringList done;
    auto undo = [&done] {
        for (const QString& p : done)
            QFile::remove(p);
    };
    for (const CsvFile& f : files) {
        const QString path = dir.filePath(f.fileName);
        QFile file(path);
        // NewOnly: a file that appeared meanwhile is not overwritten either.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            undo();
            return Status::failure(QStringLiteral("%1 could not be written: %2. Nothing was kept.")
                                       .arg(QDir::toNativeSeparators(path), file.errorString()));
        }
        done << path;
        // Written in pieces, each count checked: a full disk must not pass for a whole file.
        qint64 at = 0;
        while (at < f.bytes.size()) {
            const qint64 n = file.write(f.bytes.constData() + at,
                                        std::min<qint64>(f.bytes.size() - at, 64 * 1024));
            if (n <= 0)
                break;
            at += n;
        }
        const bool complete = at == f.bytes.size() && file.flush();
        const QString error = file.errorString();
        file.close();
        if (!complete || file.error() != QFileDevice::NoError) {
            undo();
            return Status::failure(QStringLiteral("%1 could not be written: %2. Nothing was kept.")
                                       .arg(QDir::toNativeSeparators(path), error));
        }
    }
    if (written)
        *written = done;
    return {};
}

} // namespace tallowby::season
