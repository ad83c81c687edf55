// The option buttons that stand for a session or a night, by their design names.
#pragma once

#include "catalogue/catalogue.h"

namespace tallowby {

const char* dialogOptionName(SessionId id);  // of the Select Session dialog
const char* sessionOptionName(SessionId id); // hidden, of the main window
const char* nightOptionName(NightId id);     // of the main window

} // namespace tallowby
