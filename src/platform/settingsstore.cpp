/*
 * Supplies the store behind settingsStore(): on Windows it reads the real registry, and elsewhere
 * it answers only the registered-owner value, taken from the account's full name. settingsStore()
 * returns the store set by setSettingsStore while one is set, else a platform store made on first
 * use and kept for the program's life. The set store is held by a plain pointer and never deleted,
 * so its owner must keep it alive until it is replaced or nullptr is set again.
 */
#include "platform/settingsstore.h"

#if defined(Q_OS_WIN)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#elif defined(Q_OS_UNIX)
#include <pwd.h>
#include <unistd.h>
#endif

namespace tallowby {

// The field before the first comma, or the whole comment when there is no comma; for example "A
// B,Room 4,," gives "A B", while ",Room 4" or an empty comment gives nothing.
std::optional<QByteArray> fullNameFromComment(const QByteArray& comment) {
    const qsizetype comma = comment.indexOf(',');
    const QByteArray name = comma < 0 ? comment : comment.left(comma);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

namespace {

#if defined(Q_OS_WIN)

// The platform's predefined keys are sign-extended on 64-bit Windows, so our numbers for them
// are translated rather than cast.
HKEY platformKey(KeyHandle key) {
    switch (key) {
    case rootkey::ClassesRoot:
        return HKEY_CLASSES_ROOT;
    case rootkey::CurrentUser:
        return HKEY_CURRENT_USER;
    case rootkey::LocalMachine:
        return HKEY_LOCAL_MACHINE;
    case rootkey::Users:
        return HKEY_USERS;
    case rootkey::PerformanceData:
        return HKEY_PERFORMANCE_DATA;
    case rootkey::CurrentConfig:
        return HKEY_CURRENT_CONFIG;
    case rootkey::DynData:
        return HKEY_DYN_DATA;
    default:
        return nullptr;
    }
}

// The real registry.
class PlatformSettingsStore : public SettingsStore {
public:
    std::optional<QByteArray> stringValue(KeyHandle root, const QString& subKey,
                                          const QString& valueName) override {
        HKEY key = nullptr;
        // A key that cannot be opened gives nothing, and nothing is left to close.
        if (RegOpenKeyExA(platformKey(root), subKey.toLocal8Bit().constData(), 0, KEY_READ, &key) !=
            ERROR_SUCCESS)
            return std::nullopt;
        const QByteArray name = valueName.toLocal8Bit();
        std::optional<QByteArray> value;
        DWORD size = 0;
        // A query with no buffer only reports the value's size in bytes, which includes a
        // terminating zero when the value stores one.
        if (RegQueryValueExA(key, name.constData(), nullptr, nullptr, nullptr, &size) ==
            ERROR_SUCCESS) {
            QByteArray bytes(static_cast<qsizetype>(size), '\0');
            if (RegQueryValueExA(key, name.constData(), nullptr, nullptr,
                                 reinterpret_cast<LPBYTE>(bytes.data()), &size) == ERROR_SUCCESS)
                value = QByteArray(bytes.constData(), qstrnlen(bytes.constData(), size));
        }
        // Closed on every path after a successful open, whether or not the value was read.
        RegCloseKey(key);
        return value;
    }
};

#else

// Without a registry the one value the program reads, the registered owner, is the account's
// full name from the system's user database.
std::optional<QByteArray> registeredOwner() {
#if defined(Q_OS_UNIX)
    const passwd* entry = getpwuid(getuid());
    if (entry && entry->pw_gecos)
        return fullNameFromComment(QByteArray(entry->pw_gecos));
#endif
    return std::nullopt;
}

class PlatformSettingsStore : public SettingsStore {
public:
    std::optional<QByteArray> stringValue(KeyHandle root, const QString& subKey,
                                          const QString& valueName) override {
        // Names are compared without regard to case, as the registry does; any other root, key or
        // value gives nothing.
        const bool owner =
            root == rootkey::LocalMachine &&
            subKey.compare(QLatin1String("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"),
                           Qt::CaseInsensitive) == 0 &&
            valueName.compare(QLatin1String("RegisteredOwner"), Qt::CaseInsensitive) == 0;
        return owner ? registeredOwner() : std::nullopt;
    }
};

#endif

// Set by tests and never owned here.
SettingsStore* g_override = nullptr;

} // namespace

SettingsStore& settingsStore() {
    static PlatformSettingsStore platform;
    return g_override ? *g_override : platform;
}

void setSettingsStore(SettingsStore* store) {
    g_override = store;
}

} // namespace tallowby
