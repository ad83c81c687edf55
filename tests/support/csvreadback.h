// CSV files read back by another program, as a spreadsheet user's tools would read them.
#pragma once

#include <QList>
#include <QStringList>

namespace tallowby::test {

// The file's records as Python's csv module reads them (the byte-order mark taken off by the
// utf-8-sig codec, records split on CR LF, quotes undone); empty when it cannot read them.
QList<QStringList> parsedCsv(const QString& path);

} // namespace tallowby::test
