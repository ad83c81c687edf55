/*
 * Builds the platform line from the system name as Qt reports it. platformLine gathers up to four
 * trimmed, de-duplicated candidates, longest form first. It returns the first one the caller's
 * fits test accepts, or else the shortest, or an empty string when there are none.
 */
#include "dialogs/platformline.h"

#include <QStringList>
#include <QSysInfo>

#include <algorithm>

namespace tallowby {

SystemName runningSystem() {
    return {QSysInfo::prettyProductName(), QSysInfo::productVersion(), QSysInfo::kernelType()};
}

QString platformLine(const SystemName& system, const std::function<bool(const QString&)>& fits) {
    QStringList candidates;
    auto add = [&candidates](const QString& text) {
        const QString c = text.simplified();
        if (!c.isEmpty() && !candidates.contains(c))
            candidates << c;
    };
    const QString pretty = system.pretty.simplified();
    const QString firstWord = pretty.section(QLatin1Char(' '), 0, 0);
    const QString version = system.version.simplified();
    add(pretty);
    // "unknown" is what Qt answers for a system that does not say its version.
    if (!firstWord.isEmpty() && !version.isEmpty() && version != QLatin1String("unknown") &&
        !version.contains(QLatin1Char(' ')))
        add(firstWord + QLatin1Char(' ') + version);
    add(firstWord);
    QString kernel = system.kernel.simplified();
    if (!kernel.isEmpty())
        kernel[0] = kernel[0].toUpper();
    add(kernel);

    // For the Debian example in the header, the candidates are tried in this order: "Debian
    // GNU/Linux 12 (bookworm)", "Debian 12", "Debian", "Linux".
    for (const QString& c : candidates) {
        if (fits(c))
            return c;
    }
    const auto shortest =
        std::min_element(candidates.cbegin(), candidates.cend(),
                         [](const QString& a, const QString& b) { return a.size() < b.size(); });
    return shortest == candidates.cend() ? QString() : *shortest;
}

} // namespace tallowby
