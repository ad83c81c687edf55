// The window's session context for the windows that read it, kept in step with the window's
// controls until the window keeps the context itself.
#pragma once

namespace tallowby {

class SessionContext;
class frmQuillmoor;

// Made on first use and gone with the window: the open session and its file, the selected night
// and the roster list's player follow the window, its writes are announced, and the window's
// pending edits are written through it.
SessionContext& contextOf(frmQuillmoor& window);

} // namespace tallowby
