// The records of session files written out as CSV files, for spreadsheets and web pages.
#pragma once

#include "catalogue/catalogue.h"
#include "data/status.h"

#include <QStringList>

#include <vector>

namespace tallowby::season {

// The value as a spreadsheet keeps it as text: one that would start a formula (=, +, -, @, a
// tab or a carriage return first, and no plain number) behind an apostrophe; others unchanged.
QString spreadsheetText(const QString& value);

// One field as RFC 4180 writes it, after spreadsheetText(): quoted when it is a text, or when
// it holds a comma, a quote, a line break or blanks at an end; quotes inside doubled.
QString csvField(const QString& value, bool text = false);

// A value of a record as the file writes it. A text is always quoted, so that a reader told to
// keep quoted fields as text keeps "5/4", "03" or "1e3" as typed; a number is written bare.
struct CsvValue {
    QString value;
    bool text = false;
};
using CsvRecord = QList<CsvValue>;

// A file's bytes: the UTF-8 byte-order mark, the headings, then the records, each line ended
// by CR LF.
QByteArray csvFile(const QStringList& headings, const QList<CsvRecord>& records);

// The session's name in file names: Summer, Spring or Fall.
QString sessionShortName(SessionId id);

struct CsvFile {
    QString fileName;
    QByteArray bytes;
};

// Every file of the session's export: per night with records its weekly results, match
// records and standings, and the roster. Values are as the file stores them.
Status sessionCsvFiles(const QString& sessionPath, SessionId id, std::vector<CsvFile>* out);

// Writes the files into folder, all or none: when any of them exists already nothing is
// written and the message names it. Gives the paths written.
Status writeCsvFiles(const QString& folder, const std::vector<CsvFile>& files,
                     QStringList* written = nullptr);

} // namespace tallowby::season
