// The design of the main window: every control with its kind, parent, caption and place.
#pragma once

#include <QList>

namespace tallowby {

enum class ControlKind {
    Toolbar,
    Option,
    Label,
    Text,
    Button,
    Combo,
    Frame,
    Grid,
    Line,
};

enum ControlFlag {
    Hidden = 1,
    Red = 2,
    DarkRed = 4,
    Bold = 8,
    Centred = 16,
    Checked = 32,
};

struct ControlDesign {
    const char* name;
    ControlKind kind;
    const char* parent; // the panel it lies in; nullptr for the window
    const char* caption;
    int left, top, width, height; // twips; for a line X1, Y1, X2, Y2
    int flags;
    const char* toolTip;
};

// In the order of the window's control collection.
const QList<ControlDesign>& mainWindowDesign();

} // namespace tallowby
