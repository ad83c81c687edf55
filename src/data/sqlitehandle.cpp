#include "data/sqlitehandle.h"

#include "data/longpaths.h"
#include "data/storedtext.h"

#include <sqlite3.h>

namespace tallowby::sqlite {

namespace {
QString messageOf(sqlite3* db, int code) {
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return QString::fromUtf8(text ? text : "unknown error");
}
} // namespace

Status open(const QString& path, OpenMode mode, int busyTimeoutMs, sqlite3** db) {
    int flags = 0;
    switch (mode) {
    case OpenMode::ReadWrite:
        flags = SQLITE_OPEN_READWRITE;
        break;
    case OpenMode::ReadOnly:
        flags = SQLITE_OPEN_READONLY;
        break;
    case OpenMode::Create:
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    *db = nullptr;
    enableLongPaths();
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString reason = messageOf(*db, rc);
        sqlite3_close(*db);
        *db = nullptr;
        return Status::failure(reason);
    }
    sqlite3_busy_timeout(*db, busyTimeoutMs);
    // Every read is taken in full at once and the system keeps the file's pages cached anyway:
    // a small cache per connection keeps the program's memory close to the file's size.
    sqlite3_exec(*db, "PRAGMA cache_size=-256", nullptr, nullptr, nullptr);
    return {};
}

void close(sqlite3* db) {
    if (db)
        sqlite3_close_v2(db);
}

Status run(sqlite3* db, const QString& sql, const QVariantList& values,
           const std::function<void(sqlite3_stmt*)>& row) {
    if (!db)
        return Status::failure(QStringLiteral("The session file is closed."));
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &statement,
                           nullptr) != SQLITE_OK)
        return Status::failure(messageOf(db, 0));
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(statement, i + 1);
        } else if (v.typeId() == QMetaType::Double) {
            rc = sqlite3_bind_double(statement, i + 1, v.toDouble());
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                   v.typeId() == QMetaType::UInt) {
            rc = sqlite3_bind_int64(statement, i + 1, v.toLongLong());
        } else {
            // Text read from the file goes back as the bytes it was read from.
            const QByteArray utf8 = storedFromText(v.toString());
            rc = sqlite3_bind_text(statement, i + 1, utf8.constData(),
                                   static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) {
            const QString reason = messageOf(db, rc);
            sqlite3_finalize(statement);
            return Status::failure(reason);
        }
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (row)
            row(statement);
    }
    if (rc != SQLITE_DONE) {
        const QString reason = messageOf(db, rc);
        sqlite3_finalize(statement);
        return Status::failure(reason);
    }
    sqlite3_finalize(statement);
    return {};
}

QString quoteIdentifier(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QStringList columnNames(sqlite3* db, const QString& sql, int first) {
    QStringList names;
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr) == SQLITE_OK) {
        for (int i = first; i < sqlite3_column_count(statement); ++i)
            names << QString::fromUtf8(sqlite3_column_name(statement, i));
    }
    sqlite3_finalize(statement);
    return names;
}

QVariant columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return {};
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return textFromStored(text, sqlite3_column_bytes(statement, column));
    }
    }
}

} // namespace tallowby::sqlite
