/*
 * Holds the main window's layout as one static table, one row per control, built on the first call
 * to mainWindowDesign and then returned by reference. Each row gives the name, kind, owning panel,
 * caption, position and size in twips, OR-ed ControlFlag bits and a tool tip. The rows fall into
 * the main area, then the Edit Weekly, Edit Games and Add/Edit Players panels.
 */
#include "mainwindow/controltable.h"

namespace tallowby {

namespace {
using K = ControlKind;
// Serves both as "no parent", meaning the control lies on the window itself, and as "no tool tip".
constexpr const char* none = nullptr;
} // namespace

// A function-local static is initialised once, on the first call, in a way that is thread-safe in
// C++. The returned reference therefore stays valid for the whole run, and every caller sees the
// same list.
const QList<ControlDesign>& mainWindowDesign() {
    // Each panel's row comes before the rows that name it as parent: Frame1 before Option6 to
    // Option8, and fmWeekly, Frame2 and fmPlayers before their contents. Flags combine bit by bit,
    // so Red | Bold is 2 + 8 = 10 and Hidden | Centred is 1 + 16 = 17. Twips are 1440 to the inch,
    // so Toolbar1's width of 8865 is about 6.2 inches. For Line1 the four numbers are end points,
    // giving a vertical line at X 120 from Y 3000 to Y 2280. The hidden Text rows of zero size
    // only hold state, and Option1 (Mon) starts checked.
    static const QList<ControlDesign> design{
        // name, kind, parent, caption, left, top, width, height, flags, tool tip. Three value
        // labels are wider than first laid out, into the free room on their right, so that a
        // figure of three decimals shows whole: Label29 375 -> 465 (to the window's edge),
        // Label26 and Label27 435 -> 555 (as wide as Label28). Edit Weekly is 1800 wider, all of
        // it given to the opponent's name (Text2 735 -> 2535, Label3 and Text3 moved right by as
        // much, Toolbar2 centred again), which a field of 735 cut short after a few letters.
        {"Toolbar1", K::Toolbar, none, "", 0, 0, 8865, 660, 0, none},
        {"Option1", K::Option, none, "Mon", 120, 720, 615, 255, Checked, none},
        {"Option2", K::Option, none, "Tues", 840, 720, 735, 255, 0, none},
        {"Option3", K::Option, none, "Wed", 1560, 720, 735, 255, 0, none},
        {"Option4", K::Option, none, "Thurs", 2280, 720, 735, 255, 0, none},
        {"Option5", K::Option, none, "Sun", 3120, 720, 615, 255, 0, none},
        {"Label4", K::Label, none, "Team Points", 6240, 720, 1095, 255, Red | Bold, none},
        {"Label5", K::Label, none, " ", 7440, 720, 375, 255, Red | Bold, none},
        {"Label22", K::Label, none, "Avg", 7920, 720, 375, 255, Red | Bold, none},
        {"Label29", K::Label, none, "", 8400, 720, 465, 255, Red | Bold, none},
        {"Line1", K::Line, none, "", 120, 3000, 120, 2280, Hidden, none},
        {"MSFlexGrid1", K::Grid, none, "", 120, 960, 8655, 3375, 0,
         "Single or double click week or single click player"},
        {"Label34", K::Label, none, "Team Players", 120, 4680, 975, 255, 0, none},
        {"Combo1", K::Combo, none, " ", 120, 4920, 2055, 315, 0, none},
        {"Command1", K::Button, none, "Player Stats", 2400, 4680, 1335, 375, 0,
         "Diplays the stats for player chosen on the left"},
        {"cmdPoints", K::Button, none, "Player Points", 2400, 5160, 1335, 375, 0,
         "Displays the points for the player chosen on the left"},
        {"Command2", K::Button, none, "Copy", 600, 5280, 855, 255, Hidden, none},
        {"Label16", K::Label, none, "Win", 3840, 4680, 375, 255, Hidden, none},
        {"Label17", K::Label, none, "Lose", 4560, 4680, 495, 255, Hidden, none},
        {"Label18", K::Label, none, "Percent", 5280, 4680, 615, 255, Hidden, none},
        {"Label19", K::Label, none, "% Equal", 6120, 4680, 615, 255, Hidden, none},
        {"Label20", K::Label, none, "% Higher", 6960, 4680, 735, 255, Hidden, none},
        {"Label21", K::Label, none, "% Lower", 7920, 4680, 735, 255, Hidden, none},
        {"Label23", K::Label, none, " ", 3840, 4920, 375, 255, Hidden | Centred, none},
        {"Label24", K::Label, none, " ", 4560, 4920, 375, 255, Hidden | Centred, none},
        {"Label25", K::Label, none, " ", 5280, 4920, 675, 255, Hidden, none},
        {"Label26", K::Label, none, " ", 6240, 4920, 555, 255, Hidden, none},
        {"Label27", K::Label, none, " ", 7080, 4920, 555, 255, Hidden, none},
        {"Label28", K::Label, none, " ", 8040, 4920, 555, 255, Hidden, none},
        {"Label32", K::Label, none, "Total Points", 3840, 5280, 855, 255, Hidden, none},
        {"Label33", K::Label, none, " ", 4800, 5280, 495, 255, Hidden, none},
        {"Label30", K::Label, none, "per/Match", 5520, 5280, 1095, 255, Hidden, none},
        {"Label31", K::Label, none, "", 6720, 5280, 495, 255, Hidden, none},
        // Not of the first layout: tells, below the player figures, of a name without records.
        {"lblPlayerNote", K::Label, none, "", 120, 5535, 8655, 240, Hidden, none},
        {"Label6", K::Label, none, "", 7320, 720, 255, 135, Hidden | Red, none},
        {"Text11", K::Text, none, "", 0, 0, 0, 0, Hidden, none},
        {"Text13", K::Text, none, "", 0, 0, 0, 0, Hidden, none},
        {"Text15", K::Text, none, "", 0, 0, 0, 0, Hidden, none},
        {"Text16", K::Text, none, "", 0, 0, 0, 0, Hidden, none},
        {"Text17", K::Text, none, "", 0, 0, 0, 0, Hidden, none},
        {"Text18", K::Text, none, "", 0, 0, 0, 0, Hidden, none},
        {"Text19", K::Text, none, "", 0, 0, 0, 0, Hidden, none},
        {"Frame1", K::Frame, none, "Frame1", 960, 1680, 1695, 735, Hidden, none},
        {"Option6", K::Option, "Frame1", "", 0, 0, 0, 0, Hidden, none},
        {"Option7", K::Option, "Frame1", "", 0, 0, 0, 0, Hidden, none},
        {"Option8", K::Option, "Frame1", "", 0, 0, 0, 0, Hidden, none},

        // Edit Weekly
        {"fmWeekly", K::Frame, none, "Edit Weekly", 3360, 1200, 4935, 1455, Hidden, none},
        {"Label1", K::Label, "fmWeekly", "Week", 120, 240, 495, 255, 0, none},
        {"Label2", K::Label, "fmWeekly", "Opponent", 1080, 240, 735, 255, 0, none},
        {"Label3", K::Label, "fmWeekly", "Score", 3960, 240, 495, 255, 0, none},
        {"Text1", K::Text, "fmWeekly", " ", 120, 480, 735, 285, 0, none},
        {"Text2", K::Text, "fmWeekly", " ", 1080, 480, 2535, 285, 0, none},
        {"Text3", K::Text, "fmWeekly", " ", 3960, 480, 735, 285, 0, none},
        {"Toolbar2", K::Toolbar, "fmWeekly", "", 1440, 960, 2055, 390, 0, none},

        // Edit Games
        {"Frame2", K::Frame, none, "Edit Games", 120, 2760, 8655, 1815, Hidden, none},
        {"Label7", K::Label, "Frame2", "Match", 120, 360, 495, 255, 0, none},
        {"Text4", K::Text, "Frame2", " ", 720, 360, 495, 285, 0, none},
        {"Label8", K::Label, "Frame2", "Player", 1320, 360, 495, 255, 0, none},
        {"Text5", K::Text, "Frame2", " ", 1920, 360, 1455, 285, 0, none},
        {"Label9", K::Label, "Frame2", "Rating", 1320, 720, 495, 255, 0, none},
        {"Text6", K::Text, "Frame2", " ", 1920, 720, 615, 285, 0, none},
        {"Label10", K::Label, "Frame2", "Opponent", 3600, 360, 735, 255, 0, none},
        {"Text7", K::Text, "Frame2", " ", 4440, 360, 1455, 285, 0, none},
        {"Label11", K::Label, "Frame2", "Rating", 3840, 720, 495, 255, 0, none},
        {"Text8", K::Text, "Frame2", " ", 4440, 720, 615, 285, 0, none},
        {"Label12", K::Label, "Frame2", "Race", 6000, 360, 495, 255, 0, none},
        {"Text9", K::Text, "Frame2", " ", 6480, 360, 495, 285, 0, none},
        {"Label13", K::Label, "Frame2", "Score", 6000, 720, 495, 255, 0, none},
        {"Text10", K::Text, "Frame2", " ", 6480, 720, 495, 285, 0, none},
        {"Label14", K::Label, "Frame2", "Win/Lose", 7080, 360, 735, 255, 0, none},
        {"Combo2", K::Combo, "Frame2", "", 7920, 360, 495, 315, 0, none},
        {"Label15", K::Label, "Frame2", "Week", 7320, 720, 495, 255, DarkRed | Bold, none},
        {"Text12", K::Text, "Frame2", " ", 7920, 720, 495, 285, 0, none},
        {"Toolbar3", K::Toolbar, "Frame2", "", 3360, 1200, 1815, 390, 0, none},

        // Add/Edit Players
        {"fmPlayers", K::Frame, none, "Add/Edit Players", 120, 4080, 3135, 1455, Hidden, none},
        {"cmdPrev", K::Button, "fmPlayers", "<", 240, 360, 255, 285, 0, none},
        {"Text14", K::Text, "fmPlayers", " ", 480, 360, 2175, 285, 0, none},
        {"cmdNext", K::Button, "fmPlayers", ">", 2640, 360, 255, 285, 0, none},
        {"Toolbar4", K::Toolbar, "fmPlayers", "", 720, 840, 1815, 390, 0, none},
    };
    // Always the same object, so a row's address stays the same from one call to the next.
    return design;
}

} // namespace tallowby
