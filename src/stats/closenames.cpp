#include "stats/closenames.h"

#include <algorithm>
#include <vector>

namespace tallowby {

namespace {

// The name as the eye compares it: accents off, one case, one blank between words.
QString plain(const QString& name) {
    const QString decomposed = name.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    }
    return out.toCaseFolded().simplified();
}

// Letters added, dropped, changed or swapped with their neighbour; stops counting past most.
int editDistance(const QString& a, const QString& b, int most) {
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    if (std::abs(n - m) > most)
        return most + 1;
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (qsizetype i = 0; i <= n; ++i)
        d[i][0] = static_cast<int>(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const int change = a[i - 1] == b[j - 1] ? 0 : 1;
            int best = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, d[i - 2][j - 2] + 1);
            d[i][j] = best;
        }
    }
    return d[n][m];
}

// How many letters a name of that length may be off and still be taken for another: none in a
// short name, where one letter makes another name ("Al", "Ed").
int lettersAllowed(qsizetype length) {
    return length >= 8 ? 2 : length >= 4 ? 1 : 0;
}

} // namespace

std::optional<QString> closeName(const QString& typed, const QStringList& names) {
    if (names.contains(typed))
        return std::nullopt;
    const QString wanted = plain(typed);
    if (wanted.isEmpty())
        return std::nullopt;
    std::optional<QString> closest;
    int best = 0;
    for (const QString& name : names) {
        const QString candidate = plain(name);
        if (candidate.isEmpty())
            continue;
        const int most = lettersAllowed(std::min(wanted.size(), candidate.size()));
        const int distance = candidate == wanted ? 0 : editDistance(wanted, candidate, most);
        if (distance <= most && (!closest || distance < best)) {
            closest = name;
            best = distance;
        }
    }
    return closest;
}

} // namespace tallowby
