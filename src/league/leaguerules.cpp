/*
 * Reads and writes the league's rules as whole numbers in the Rules group of league.ini in the
 * league folder. Each value read goes through readBounded, which checks it against the same
 * RuleBounds the rules dialog gives its spin boxes. Writing sets all six keys, flushes them, and
 * turns the settings status into a Status whose message names the file and the folder.
 */
#include "league/leaguerules.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace tallowby {

namespace {

const QString kGroup = QStringLiteral("Rules");

// The value is read as text and trimmed, so " 7 " gives 7, while "7.5", "seven" or an empty value
// fail toInt. A weeks value of 60 is above 52 and also falls back. The fallback itself is never
// checked against the bounds.
int readBounded(const QSettings& settings, const QString& key, int fallback, RuleBounds bounds) {
    bool ok = false;
    const int value =
        settings.value(kGroup + QLatin1Char('/') + key).toString().trimmed().toInt(&ok);
    if (!ok || value < bounds.minimum || value > bounds.maximum)
        return fallback;
    return value;
}

} // namespace

QString leagueRulesFileName() {
    return QStringLiteral("league.ini");
}

QString leagueRulesPath(const QString& leagueFolder) {
    return QDir(leagueFolder).filePath(leagueRulesFileName());
}

// Each default in LeagueRules lies within its bounds: 16 in 1–52, 4 and 6 in 0–999, 23 in 1–99, 2
// in 0–5 and 6 in 1–9.
RuleBounds weeksBounds() {
    return {1, 52};
}
RuleBounds matchesBounds() {
    return {0, 999};
}
RuleBounds ratingCapBounds() {
    return {1, 99};
}
RuleBounds highRatedBounds() {
    return {0, 5};
}
RuleBounds ratingBounds() {
    return {1, 9};
}

LeagueRules readLeagueRules(const QString& leagueFolder) {
    LeagueRules rules;
    const QString path = leagueRulesPath(leagueFolder);
    // Without the file the defaults are returned and no settings object is opened.
    if (!QFileInfo::exists(path))
        return rules;
    const QSettings settings(path, QSettings::IniFormat);
    rules.weeksInSession = readBounded(settings, QStringLiteral("WeeksInSession"),
                                       rules.weeksInSession, weeksBounds());
    rules.playoffMatches = readBounded(settings, QStringLiteral("PlayoffMatches"),
                                       rules.playoffMatches, matchesBounds());
    rules.lifetimeMatches = readBounded(settings, QStringLiteral("LifetimeMatches"),
                                        rules.lifetimeMatches, matchesBounds());
    rules.ratingCap =
        readBounded(settings, QStringLiteral("RatingCap"), rules.ratingCap, ratingCapBounds());
    rules.maxHighRated = readBounded(settings, QStringLiteral("MaxHighRated"), rules.maxHighRated,
                                     highRatedBounds());
    rules.highRating =
        readBounded(settings, QStringLiteral("HighRating"), rules.highRating, ratingBounds());
    return rules;
}

Status writeLeagueRules(const QString& leagueFolder, const LeagueRules& rules) {
    const QString path = leagueRulesPath(leagueFolder);
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(kGroup);
    settings.setValue(QStringLiteral("WeeksInSession"), rules.weeksInSession);
    settings.setValue(QStringLiteral("PlayoffMatches"), rules.playoffMatches);
    settings.setValue(QStringLiteral("LifetimeMatches"), rules.lifetimeMatches);
    settings.setValue(QStringLiteral("RatingCap"), rules.ratingCap);
    settings.setValue(QStringLiteral("MaxHighRated"), rules.maxHighRated);
    settings.setValue(QStringLiteral("HighRating"), rules.highRating);
    settings.endGroup();
    // sync writes the values out before status() is read, so the status covers this write.
    settings.sync();
    switch (settings.status()) {
    case QSettings::NoError:
        return {};
    case QSettings::AccessError:
        return Status::failure(
            QStringLiteral("The league's rules could not be written to the file \"%1\" in the "
                           "folder \"%2\": the file or its folder cannot be written to.")
                .arg(leagueRulesFileName(), QDir::toNativeSeparators(leagueFolder)));
    case QSettings::FormatError:
        return Status::failure(
            QStringLiteral("The league's rules could not be written to the file \"%1\" in the "
                           "folder \"%2\": the file is not a settings file.")
                .arg(leagueRulesFileName(), QDir::toNativeSeparators(leagueFolder)));
    }
    return {};
}

} // namespace tallowby
