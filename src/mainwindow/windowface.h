// The main window's designed controls, typed, each under its design name (also its objectName).
// The window builds them from the design table, which puts each one in its place here; the
// window's code reaches a control through this face, never by looking its name up.
#pragma once

#include "catalogue/catalogue.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class QWidget;

namespace tallowby {

class DataGrid;
class LineControl;

struct WindowFace {
    QToolBar *Toolbar1 = nullptr, *Toolbar2 = nullptr, *Toolbar3 = nullptr, *Toolbar4 = nullptr;
    QGroupBox *Frame1 = nullptr, *fmWeekly = nullptr, *Frame2 = nullptr, *fmPlayers = nullptr;
    DataGrid* MSFlexGrid1 = nullptr;
    LineControl* Line1 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr,
                 *Option5 = nullptr, *Option6 = nullptr, *Option7 = nullptr, *Option8 = nullptr;
    QLabel *Label4 = nullptr, *Label5 = nullptr, *Label22 = nullptr, *Label29 = nullptr,
           *Label34 = nullptr, *Label16 = nullptr, *Label17 = nullptr, *Label18 = nullptr,
           *Label19 = nullptr, *Label20 = nullptr, *Label21 = nullptr, *Label23 = nullptr,
           *Label24 = nullptr, *Label25 = nullptr, *Label26 = nullptr, *Label27 = nullptr,
           *Label28 = nullptr, *Label32 = nullptr, *Label33 = nullptr, *Label30 = nullptr,
           *Label31 = nullptr, *lblPlayerNote = nullptr, *Label6 = nullptr, *Label1 = nullptr,
           *Label2 = nullptr, *Label3 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
           *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr,
           *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr;
    QLineEdit *Text11 = nullptr, *Text13 = nullptr, *Text15 = nullptr, *Text16 = nullptr,
              *Text17 = nullptr, *Text18 = nullptr, *Text19 = nullptr, *Text1 = nullptr,
              *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr,
              *Text6 = nullptr, *Text7 = nullptr, *Text8 = nullptr, *Text9 = nullptr,
              *Text10 = nullptr, *Text12 = nullptr, *Text14 = nullptr;
    QPushButton *Command1 = nullptr, *cmdPoints = nullptr, *Command2 = nullptr, *cmdPrev = nullptr,
                *cmdNext = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr;
};

// The night's option (Option1..Option5) and the session's hidden option (Option6..Option8).
QRadioButton* nightOption(const WindowFace& face, NightId night);
QRadioButton* sessionOption(const WindowFace& face, SessionId session);

// Where the design table puts a control in the face, and where it is found there again.
struct FaceSlot {
    void (*put)(WindowFace& face, QWidget* control);
    QWidget* (*get)(const WindowFace& face);
};

} // namespace tallowby
