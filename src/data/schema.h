// The eleven tables of a session file and the statements that create them.
#pragma once

#include <QStringList>

namespace tallowby::schema {

// Every table a session file must hold, roster first.
QStringList tableNames();

// Columns of a table, in the order the tables are created with (the grid shows them so).
QStringList weeklyColumns();
QStringList matchColumns();
QStringList rosterColumns();

// CREATE TABLE statements for a blank session file. Week, names, Race and WinLose are text;
// ratings numeric so that the rating comparisons compare numbers; Match and the scores numeric,
// which still keeps a text that is not a number as typed.
QStringList createStatements();

} // namespace tallowby::schema
