/*
 * Gathers the commands defined across the tool's files into one list, in the order the help shows
 * them. The list is built on the first call, after the other files' constants have been
 * initialised, so its copies are complete.
 */
#include "commands.h"

namespace tallowby::tool {

extern const Command kInitCommand;
extern const Command kDemoCommand;
extern const Command kStressCommand;
extern const Command kImportCommand;
extern const Command kExportCommand;
extern const Command kArchiveCommand;

const QList<Command>& commands() {
    static const QList<Command> all{kInitCommand,   kDemoCommand,   kStressCommand,
                                    kImportCommand, kExportCommand, kArchiveCommand};
    return all;
}

} // namespace tallowby::tool
