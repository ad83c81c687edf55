// The commands of tallowby-sessions; each returns the process's exit code.
#pragma once

#include <QStringList>

namespace tallowby::tool {

struct Command {
    const char* name;
    const char* usage;   // the arguments, for the help text
    const char* summary; // one line
    const char* help;    // the full help text of the command
    int (*run)(const QStringList& args);
};

// Every command the tool knows, in the order the help lists them.
const QList<Command>& commands();

// Messages go to standard error, results to standard output.
void printError(const QString& text);
void printLine(const QString& text);

} // namespace tallowby::tool
