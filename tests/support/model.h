// A plain model of a session file's eleven tables, to hold the file against in the drills.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace tallowby::test {

// One table: its columns and its rows by rowid, each value as the file gives it back as text (no
// value reads as an empty text).
struct TableModel {
    QStringList columns;
    std::map<qint64, QStringList> rows;

    bool operator==(const TableModel&) const = default;
};

class SessionModel {
public:
    // The eleven tables of a session file, read through a connection of the model's own.
    static SessionModel read(const QString& path);

    // What an edit written through a window field does: only the named columns of one row change;
    // a row that is gone stays gone.
    void update(const QString& table, qint64 rowid, const std::map<QString, QString>& values);
    // A new row with the named columns set and the others empty; it takes the rowid one above the
    // highest in the table, as the engine numbers rows. Returns that rowid.
    qint64 insert(const QString& table, const std::map<QString, QString>& values);
    void remove(const QString& table, qint64 rowid);
    void clear(const QString& table);
    // A row as it is (none when it is not there), and a row put exactly so, or taken away.
    std::optional<QStringList> row(const QString& table, qint64 rowid) const;
    void put(const QString& table, qint64 rowid, const std::optional<QStringList>& row);

    const TableModel& table(const QString& name) const;
    bool has(const QString& table, qint64 rowid) const;
    // The row is there and holds these values (columns named without regard to case).
    bool holds(const QString& table, qint64 rowid, const std::map<QString, QString>& values) const;

    // The differences from another model, one line each; empty when both are the same.
    QStringList differences(const SessionModel& actual) const;

    bool operator==(const SessionModel&) const = default;

private:
    TableModel& mutableTable(const QString& name);
    std::map<QString, TableModel> tables_; // by lower-case name
};

// The answer of PRAGMA integrity_check on the file ("ok" when sound).
QString integrityCheck(const QString& path);

} // namespace tallowby::test
