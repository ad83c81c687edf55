// The seam to the platform's settings store: open a key, read a value, close the key.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tallowby {

// A key of the store; the predefined root keys carry the platform's own numbers, 0 is no key.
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

// Result codes, as the platform numbers them.
namespace settingsresult {
inline constexpr long Success = 0;
inline constexpr long FileNotFound = 2;
inline constexpr long InvalidHandle = 6;
inline constexpr long MoreData = 234;
} // namespace settingsresult

inline constexpr quint32 kStringType = 1;

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Opens subKey under root for reading (an empty subKey opens the root itself).
    virtual long openKey(KeyHandle root, const QString& subKey, KeyHandle* key) = 0;
    // Reads a named value into buffer, whose first *length bytes are available. On success the
    // value's bytes (a string with its terminating zero) are at the start of the buffer, the rest
    // is left as it was, and *length and *type tell what was stored.
    virtual long queryValue(KeyHandle key, const QString& valueName, quint32* type,
                            QByteArray* buffer, quint32* length) = 0;
    virtual long closeKey(KeyHandle key) = 0;
};

// Copies a stored string into a caller's buffer as the platform does: with its terminating zero,
// failing with MoreData when the two do not fit.
long copyStringValue(const QByteArray& value, quint32* type, QByteArray* buffer, quint32* length);

// The first comma-separated field of an account's comment, where its full name is kept;
// nothing when that field is empty.
std::optional<QByteArray> fullNameFromComment(const QByteArray& comment);

// The store every reader uses; tests put their own in place.
SettingsStore& settingsStore();
void setSettingsStore(SettingsStore* store); // nullptr restores the platform's

} // namespace tallowby
