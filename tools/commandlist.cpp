#include "commands.h"

namespace tallowby::tool {

extern const Command kInitCommand;
extern const Command kDemoCommand;
extern const Command kStressCommand;

const QList<Command>& commands() {
    static const QList<Command> all{kInitCommand, kDemoCommand, kStressCommand};
    return all;
}

} // namespace tallowby::tool
