// The design of the main window: every control with its kind, parent, caption and place.
#pragma once

#include "mainwindow/datagrid.h"
#include "mainwindow/windowface.h"
#include "widgets/linecontrol.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

#include <type_traits>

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
    const FaceSlot* slot; // where the window keeps it
};

// A control's place in the face, for the design table and the tables that go with it.
template <auto Member>
inline constexpr FaceSlot faceSlot{
    [](WindowFace& face, QWidget* control) {
        using Control = std::remove_pointer_t<std::remove_reference_t<decltype(face.*Member)>>;
        face.*Member = static_cast<Control*>(control);
    },
    [](const WindowFace& face) -> QWidget* { return face.*Member; }};

// In the order of the window's control collection.
const QList<ControlDesign>& mainWindowDesign();

} // namespace tallowby
