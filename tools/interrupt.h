// Ctrl+C (or a request to end) while a command writes: the command stops at its next step and
// leaves nothing half-written, instead of the process ending wherever it is.
#pragma once

namespace tallowby::tool {

// From here on, the first interrupt is only noted; a second one ends the process at once.
void noteInterrupts();
bool interrupted();

} // namespace tallowby::tool
