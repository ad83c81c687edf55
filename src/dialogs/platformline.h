// The About window's platform line: the name of the system the program runs on, as long as fits.
#pragma once

#include <QString>

#include <functional>

namespace tallowby {

struct SystemName {
    QString pretty;  // as the system calls itself: "Debian GNU/Linux 12 (bookworm)"
    QString version; // "12"
    QString kernel;  // "linux"
};

SystemName runningSystem();

// The longest of the system's full name, its first word with the version, its first word
// alone, and the kernel's name that fits; the shortest when none does.
QString platformLine(const SystemName& system, const std::function<bool(const QString&)>& fits);

} // namespace tallowby
