// What a screen reader reads for the main window's fields, figures and grid.
#pragma once

namespace tallowby {

class frmQuillmoor;

// Each field reads as its caption, each figure with its caption in front; the figures take the
// focus from the keyboard, so that they can be reached and read like the fields.
void nameFieldsAndFigures(frmQuillmoor& window);

} // namespace tallowby
