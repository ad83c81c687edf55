// The name a person most likely meant when a typed name is not on the roster.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tallowby {

// The name of the list the typed one is close to: the same but for letter case, accents or
// spacing, or one letter off (two in a name of eight letters or more; a letter added, dropped,
// changed, or two neighbours swapped). The closest wins; among equally close ones the first.
// Nothing when the list holds the name exactly or nothing is close.
std::optional<QString> closeName(const QString& typed, const QStringList& names);

} // namespace tallowby
