#include "careers/leaguehistory.h"

#include "data/querycatalogue.h"
#include "season/sessionreader.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <map>

namespace tallowby::careers {

namespace {

// The sessions in the order the year runs, by the names the archive's files give them.
constexpr SessionId kYearOrder[] = {SessionId::Spring, SessionId::Summer, SessionId::Fall};
constexpr const char* kYearNames[] = {"Spring", "Summer", "Fall"};

int placeInYear(SessionId id) {
    for (int i = 0; i < 3; ++i) {
        if (kYearOrder[i] == id)
            return i;
    }
    return 0;
}

} // namespace

QString SeasonName::text() const {
    return QStringLiteral("%1 %2").arg(QLatin1String(kYearNames[placeInYear(session)])).arg(year);
}

int SeasonName::place() const {
    return year * 3 + placeInYear(session);
}

SeasonName SeasonName::atPlace(int place) {
    return {kYearOrder[place % 3], place / 3};
}

QString archiveFolder(const QString& leagueFolder) {
    return QDir(leagueFolder).filePath(QStringLiteral("Archive"));
}

std::optional<SeasonName> archivedSeasonName(const QString& fileName) {
    static const QRegularExpression pattern(QStringLiteral("^(\\w+) ([0-9]{4})\\.mdb$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(fileName);
    if (!m.hasMatch())
        return std::nullopt;
    for (int i = 0; i < 3; ++i) {
        if (m.captured(1).compare(QLatin1String(kYearNames[i]), Qt::CaseInsensitive) == 0)
            return SeasonName{kYearOrder[i], m.captured(2).toInt()};
    }
    return std::nullopt;
}

namespace {

// The places of texts in a list, found by the bytes the file holds so that a text already there
// is not made again.
class TextPlaces {
public:
    explicit TextPlaces(QStringList* texts) : texts_(texts) {}
    int id(const season::StoredRow& row, int column) {
        const QByteArrayView utf8 = row.utf8(column);
        const QByteArray key = QByteArray::fromRawData(utf8.data() ? utf8.data() : "", utf8.size());
        auto found = ids_.constFind(key);
        if (found == ids_.constEnd()) {
            found = ids_.insert(QByteArray(key.constData(), key.size()),
                                static_cast<int>(texts_->size()));
            texts_->append(QString::fromUtf8(key));
        }
        return found.value();
    }

private:
    QStringList* texts_;
    QHash<QByteArray, int> ids_;
};

// A night's records as the standings read them, each with its opponent, in one pass over the
// table: a second pass for the opponents would cost a quarter of reading the league.
Status readNight(season::SessionReader& reader, NightId night, HistoryNight* out) {
    constexpr int kOpponent = 8;
    constexpr int kOpRating = 9;
    TextPlaces texts(&out->opponentTexts);
    return season::readNightRecords(
        reader, night, &out->records, QueryId::NightPlayerMeetings,
        [&](const season::StoredRow& row) {
            // As the standings: a record without a player is nobody's, and is not kept.
            if (row.isNull(0))
                return;
            out->meetings.push_back({texts.id(row, kOpponent), texts.id(row, kOpRating)});
        });
}

// A failure of the engine in the middle of a file names the file, as the checks' own do.
Status naming(const QString& path, const Status& s) {
    if (s || s.error().contains(QFileInfo(path).fileName()))
        return s;
    return Status::failure(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), s.error()));
}

// Every night of one file, or the reason it cannot be read.
Status readFile(const QString& path, int file, std::vector<HistoryNight>* nights, int* matches) {
    season::SessionReader reader(path);
    if (!reader.status())
        return naming(path, reader.status());
    std::vector<HistoryNight> read;
    *matches = 0;
    for (const LeagueNight& n : kNights) {
        HistoryNight night;
        night.file = file;
        night.night = n.id;
        if (Status s = readNight(reader, n.id, &night); !s)
            return naming(path, s);
        if (night.records.matches.empty())
            continue;
        *matches += static_cast<int>(night.records.matches.size());
        read.push_back(std::move(night));
    }
    for (HistoryNight& n : read)
        nights->push_back(std::move(n));
    return {};
}

} // namespace

HistoryRead readLeagueHistory(const QString& leagueFolder, int currentYear, LeagueHistory* out,
                              const HistoryProgress& progress) {
    *out = {};
    // Season order; the league folder's own file first among files of one season.
    std::multimap<std::pair<int, int>, HistoryFile> found;
    for (const Session& s : kSessions) {
        HistoryFile f;
        f.path = QDir(leagueFolder).filePath(QLatin1String(s.fileName));
        f.season = {s.id, currentYear};
        f.current = true;
        if (QFileInfo::exists(f.path))
            found.insert({{f.season.place(), 0}, f});
    }
    const QDir archive(archiveFolder(leagueFolder));
    const QFileInfoList entries =
        archive.entryInfoList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden, QDir::Name);
    int archived = 0;
    for (const QFileInfo& entry : entries) {
        if (archived == kMostArchivedFiles) {
            out->notes << QStringLiteral("%1: only the first %2 archived files were read.")
                              .arg(QDir::toNativeSeparators(archive.path()))
                              .arg(kMostArchivedFiles);
            break;
        }
        ++archived;
        HistoryFile f;
        f.path = entry.filePath();
        const std::optional<SeasonName> season = archivedSeasonName(entry.fileName());
        if (!season) {
            out->notes << QStringLiteral("%1: not read, as its name does not give a session and "
                                         "a year (such as \"Fall 2026.mdb\").")
                              .arg(QDir::toNativeSeparators(f.path));
            continue;
        }
        f.season = *season;
        found.insert({{f.season.place(), 1}, f});
    }

    const int total = static_cast<int>(found.size());
    int done = 0;
    // The file that holds a season's records; a file without any (one cleared for reuse) does
    // not stand for its season.
    std::optional<SeasonName> countedSeason;
    QString countedPath;
    for (auto& [key, f] : found) {
        if (countedSeason && *countedSeason == f.season) {
            f.refused = QStringLiteral("%1: not counted, as %2 holds %3.")
                            .arg(QDir::toNativeSeparators(f.path),
                                 QDir::toNativeSeparators(countedPath), f.season.text());
        } else {
            const int index = static_cast<int>(out->files.size());
            if (Status s = readFile(f.path, index, &out->nights, &f.matches); !s) {
                f.refused = s.error();
            } else if (f.matches > 0) {
                countedSeason = f.season;
                countedPath = f.path;
            }
        }
        out->files.push_back(f);
        if (progress && !progress(++done, total)) {
            *out = {};
            return HistoryRead::Cancelled;
        }
    }
    return HistoryRead::Complete;
}

} // namespace tallowby::careers
