// The seam to the platform's settings store: one string value at a key path.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tallowby {

// A root key of the store, by the platform's own number; 0 is no key.
using KeyHandle = quintptr;

namespace rootkey {
inline constexpr KeyHandle ClassesRoot = 0x80000000u;
inline constexpr KeyHandle CurrentUser = 0x80000001u;
inline constexpr KeyHandle LocalMachine = 0x80000002u;
inline constexpr KeyHandle Users = 0x80000003u;
inline constexpr KeyHandle PerformanceData = 0x80000004u;
inline constexpr KeyHandle CurrentConfig = 0x80000005u;
inline constexpr KeyHandle DynData = 0x80000006u;
} // namespace rootkey

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The string stored as valueName under subKey of root (an empty subKey: the root itself), as
    // bytes without a terminating zero; nothing when the key or the value is not there or cannot
    // be read. Key and value names are matched without regard to case, as the platform does.
    virtual std::optional<QByteArray> stringValue(KeyHandle root, const QString& subKey,
                                                  const QString& valueName) = 0;
};

// The first comma-separated field of an account's comment, where its full name is kept;
// nothing when that field is empty.
std::optional<QByteArray> fullNameFromComment(const QByteArray& comment);

// The store every reader uses; tests put their own in place.
SettingsStore& settingsStore();
void setSettingsStore(SettingsStore* store); // nullptr restores the platform's

} // namespace tallowby
