// The 8.25-point dialog font the auxiliary windows were laid out for.
#pragma once

#include <QFont>

namespace tallowby {

// Narrowed a little, as in the main window, so that captions stay inside their design places.
inline QFont designFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    f.setStretch(90);
    return f;
}

} // namespace tallowby
