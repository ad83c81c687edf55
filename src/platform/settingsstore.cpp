#include "platform/settingsstore.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstring>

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

long copyStringValue(const QByteArray& value, quint32* type, QByteArray* buffer, quint32* length) {
    const qsizetype needed = value.size() + 1;
    const qsizetype room = std::min<qsizetype>(*length, buffer->size());
    *type = kStringType;
    *length = static_cast<quint32>(needed);
    if (needed > room)
        return settingsresult::MoreData;
    std::memcpy(buffer->data(), value.constData(), static_cast<size_t>(value.size()));
    (*buffer)[value.size()] = '\0';
    return settingsresult::Success;
}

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
        return reinterpret_cast<HKEY>(key);
    }
}

// The real registry.
class PlatformSettingsStore : public SettingsStore {
public:
    long openKey(KeyHandle root, const QString& subKey, KeyHandle* key) override {
        HKEY opened = nullptr;
        const QByteArray path = subKey.toLocal8Bit();
        const LONG rc = RegOpenKeyExA(platformKey(root), path.constData(), 0, KEY_READ, &opened);
        *key = reinterpret_cast<KeyHandle>(opened);
        return rc;
    }
    long queryValue(KeyHandle key, const QString& valueName, quint32* type, QByteArray* buffer,
                    quint32* length) override {
        const QByteArray name = valueName.toLocal8Bit();
        DWORD t = *type;
        DWORD n = *length;
        const LONG rc = RegQueryValueExA(platformKey(key), name.constData(), nullptr, &t,
                                         reinterpret_cast<LPBYTE>(buffer->data()), &n);
        *type = t;
        *length = n;
        return rc;
    }
    long closeKey(KeyHandle key) override { return RegCloseKey(platformKey(key)); }
};

#else

// Where there is no registry, the one value the program reads is answered from the system's
// user database: the registered owner is the account's full name.
class PlatformSettingsStore : public SettingsStore {
public:
    long openKey(KeyHandle root, const QString& subKey, KeyHandle* key) override {
        *key = 0;
        if (root < rootkey::ClassesRoot || root > rootkey::DynData)
            return settingsresult::InvalidHandle;
        if (!subKey.isEmpty() && !(root == rootkey::LocalMachine && isOwnerKeyOrParent(subKey)))
            return settingsresult::FileNotFound;
        const KeyHandle handle = next_++;
        open_.insert(handle, root == rootkey::LocalMachine &&
                                 subKey.compare(ownerKey(), Qt::CaseInsensitive) == 0);
        *key = handle;
        return settingsresult::Success;
    }

    long queryValue(KeyHandle key, const QString& valueName, quint32* type, QByteArray* buffer,
                    quint32* length) override {
        const auto it = open_.constFind(key);
        if (it == open_.constEnd())
            return settingsresult::InvalidHandle;
        if (!it.value() ||
            valueName.compare(QLatin1String("RegisteredOwner"), Qt::CaseInsensitive) != 0)
            return settingsresult::FileNotFound;
        const std::optional<QByteArray> owner = accountFullName();
        if (!owner)
            return settingsresult::FileNotFound;
        return copyStringValue(*owner, type, buffer, length);
    }

    long closeKey(KeyHandle key) override {
        return open_.remove(key) ? settingsresult::Success : settingsresult::InvalidHandle;
    }

private:
    static QString ownerKey() {
        return QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
    }

    static bool isOwnerKeyOrParent(const QString& subKey) {
        const QStringList want = ownerKey().split(QLatin1Char('\\'));
        const QStringList got = subKey.split(QLatin1Char('\\'));
        if (got.size() > want.size())
            return false;
        for (qsizetype i = 0; i < got.size(); ++i) {
            if (got[i].compare(want[i], Qt::CaseInsensitive) != 0)
                return false;
        }
        return true;
    }

    static std::optional<QByteArray> accountFullName() {
#if defined(Q_OS_UNIX)
        const passwd* entry = getpwuid(getuid());
        if (!entry || !entry->pw_gecos)
            return std::nullopt;
        return fullNameFromComment(QByteArray(entry->pw_gecos));
#else
        return std::nullopt;
#endif
    }

    // true for the key that holds the owner
    QHash<KeyHandle, bool> open_;
    KeyHandle next_ = 1;
};

#endif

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
