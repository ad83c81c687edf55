// Module Registry: reads a string value from the platform's settings store by a key path such as
// "HKEY_LOCAL_MACHINE\SOFTWARE\...".
#pragma once

#include "platform/settingsstore.h"

#include <QString>

namespace tallowby::Registry {

struct KeyPath {
    KeyHandle root = 0; // 0: malformed, or not one of the seven root names
    QString subKey;
};

// The value; "Error" when the key cannot be opened or the value cannot be read; empty when the
// key path names no root.
QString GetStringValue(const QString& keyPath, const QString& valueName);

// A malformed path (ending in "\" or not beginning with "HKEY_") is told to the user.
KeyPath SplitKeyPath(const QString& keyPath);

// The predefined root key of that exact name, or 0.
KeyHandle RootKeyHandle(const QString& rootName);

} // namespace tallowby::Registry
