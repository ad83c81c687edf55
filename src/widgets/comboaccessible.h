// How a drop-down list with a name of its own reads to a screen reader.
#pragma once

class QAccessibleInterface;
class QComboBox;

namespace tallowby {

// A drop-down list read by its accessible name, with its current text as its value, its list
// (and its text part, when it has one) as its parts, and the actions that open the list.
// The toolkit's own reading names a list after its current text on this platform, which leaves
// a reader saying "W" where the panel shows "Win/Lose".
QAccessibleInterface* namedComboAccessible(QComboBox* combo);

} // namespace tallowby
