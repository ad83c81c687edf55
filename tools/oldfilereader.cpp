// Reads a session file of the older Access format through mdbtools.
#include "oldfile.h"

#include "catalogue/catalogue.h"
#include "data/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#ifdef TALLOWBY_WITH_MDBTOOLS
#include <mdbtools.h>
#endif

#include <clocale>
#include <memory>
#include <string>

namespace tallowby::tool {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

Status damaged(const QString& path, const QString& why) {
    return Status::failure(
        QStringLiteral("\"%1\" is damaged: %2 Nothing was converted.").arg(shown(path), why));
}

Status incomplete(const QString& path, const QString& why) {
    return Status::failure(
        QStringLiteral("\"%1\" is not a complete session file: %2 Nothing was converted.")
            .arg(shown(path), why));
}

#ifdef TALLOWBY_WITH_MDBTOOLS

namespace {

QStringList columnsOf(const QString& table) {
    if (table == QLatin1String("Players"))
        return schema::rosterColumns();
    for (const LeagueNight& n : kNights) {
        if (table == QLatin1String(n.weeklyTable))
            return schema::weeklyColumns();
        if (table == QLatin1String(n.matchTable))
            return schema::matchColumns();
    }
    return {};
}

// mdbtools writes numbers through the C library, which follows LC_NUMERIC; they are read back
// with "." as the decimal point, so the C locale holds while a file is read.
class CNumericLocale {
public:
    CNumericLocale() {
        if (const char* now = std::setlocale(LC_NUMERIC, nullptr))
            saved_ = now;
        std::setlocale(LC_NUMERIC, "C");
    }
    ~CNumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    std::string saved_;
};

struct HandleCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFreer {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

// Large enough for any text the old program could store; a value that fills it was cut.
constexpr int kBindSize = 256 * 1024;

enum class Kind { Text, Number, Unsupported };

Kind kindOf(int columnType) {
    switch (columnType) {
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_DATETIME:
    case MDB_REPID:
        return Kind::Text;
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return Kind::Number;
    default:
        return Kind::Unsupported;
    }
}

// An empty text and a missing value both become no value, as the program treats them alike.
QVariant valueOf(const char* text, int length, Kind kind) {
    if (length <= 0)
        return {};
    const QByteArray bytes(text, length);
    if (kind == Kind::Number) {
        bool ok = false;
        if (const qlonglong whole = bytes.toLongLong(&ok); ok)
            return whole;
        if (const double real = bytes.toDouble(&ok); ok)
            return real;
    }
    return QString::fromUtf8(bytes);
}

// Whether the table's map of its pages names a page past the end of the file. The library reads
// such a page as the end of the rows, so a file cut short would lose rows without a word. Only
// the map is kept in place (type 0: a start page and one bit per page after it) or on pages of
// its own (type 1: their page numbers), which must then lie inside the file.
bool mapReachesPastEnd(const MdbTableDef& table, qint64 pages) {
    const unsigned char* map = table.usage_map;
    if (!map || table.map_sz < 5 || map[0] > 1)
        return false;
    auto numberAt = [&](size_t at) {
        return static_cast<qint64>(map[at]) | static_cast<qint64>(map[at + 1]) << 8 |
               static_cast<qint64>(map[at + 2]) << 16 | static_cast<qint64>(map[at + 3]) << 24;
    };
    if (map[0] == 1) {
        for (size_t at = 1; at + 4 <= table.map_sz; at += 4) {
            if (numberAt(at) >= pages)
                return true;
        }
        return false;
    }
    const qint64 start = numberAt(1);
    for (size_t byte = 5; byte < table.map_sz; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            if ((map[byte] & (1 << bit)) &&
                start + static_cast<qint64>(byte - 5) * 8 + bit >= pages)
                return true;
        }
    }
    return false;
}

// Whether the row that holds a table's map of pages lies past the end of the file; the library
// then reads the map as empty, which looks like a table without rows.
bool mapPagePastEnd(const QString& path, MdbHandle* mdb, qint64 definitionPage, qint64 pages) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) ||
        !file.seek(definitionPage * mdb->fmt->pg_size + mdb->fmt->tab_usage_map_offset))
        return false;
    const QByteArray place = file.read(4); // the row's number, then its page in three bytes
    if (place.size() != 4)
        return false;
    const qint64 page = static_cast<quint8>(place[1]) | static_cast<quint8>(place[2]) << 8 |
                        static_cast<qint64>(static_cast<quint8>(place[3])) << 16;
    return page >= pages;
}

// Why the data pages of a table do not hold the rows they claim; empty when they do. A page
// lists the place of each of its rows, the first ending at the end of the page and each next
// one ending where the one before begins. The library takes the count a page claims on trust
// and reads whatever bytes lie at the places listed, which come out as rows of missing values
// that were never stored.
QString pageRowsProblem(const QString& path, const QString& name, MdbHandle* mdb,
                        const MdbTableDef& table, qint64 definitionPage, qint64 pages) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 pageSize = mdb->fmt->pg_size;
    const int countAt = mdb->fmt->row_count_offset;
    constexpr int kPlaceMask = 0x1fff; // the two bits above mark a deleted and a moved row
    constexpr int kDeleted = 0x8000;
    auto number16 = [](const QByteArray& page, qint64 at) {
        return static_cast<int>(static_cast<quint8>(page[at]) | static_cast<quint8>(page[at + 1])
                                                                    << 8);
    };
    auto check = [&](qint64 pageNumber) -> QString {
        if (!file.seek(pageNumber * pageSize))
            return {};
        const QByteArray page = file.read(pageSize);
        // As the library does, only a data page of this very table counts.
        if (page.size() != pageSize || page[0] != 0x01 ||
            (static_cast<quint8>(page[4]) | static_cast<quint8>(page[5]) << 8 |
             static_cast<qint64>(static_cast<quint8>(page[6])) << 16 |
             static_cast<qint64>(static_cast<quint8>(page[7])) << 24) != definitionPage)
            return {};
        const int rows = number16(page, countAt);
        const qint64 listEnd = countAt + 2 + 2 * static_cast<qint64>(rows);
        if (listEnd > pageSize)
            return QStringLiteral("a page of the table %1 claims %2 rows, more than a page can "
                                  "hold.")
                .arg(name)
                .arg(rows);
        qint64 end = pageSize;
        for (int row = 0; row < rows; ++row) {
            const int place = number16(page, countAt + 2 + 2 * row);
            const qint64 start = place & kPlaceMask;
            if (start < listEnd || start > end || (start == end && !(place & kDeleted)))
                return QStringLiteral("the rows a page of the table %1 claims overlap, are out "
                                      "of order or lie outside the page.")
                    .arg(name);
            end = start;
        }
        return {};
    };
    // The pages the library reads: those the table's map names, or every page where the map is
    // of a kind it does not know.
    const gint32 first =
        mdb_map_find_next(mdb, table.usage_map, static_cast<unsigned>(table.map_sz), 0);
    if (first < 0) {
        for (qint64 p = 1; p < pages; ++p) {
            if (QString why = check(p); !why.isEmpty())
                return why;
        }
        return {};
    }
    // Each next page must lie past the one before, so the walk ends within the file.
    for (gint32 p = first, previous = 0; p > previous && p < pages;) {
        if (QString why = check(p); !why.isEmpty())
            return why;
        previous = p;
        p = mdb_map_find_next(mdb, table.usage_map, static_cast<unsigned>(table.map_sz),
                              static_cast<guint32>(p));
    }
    return {};
}

Status readTable(const QString& path, MdbCatalogEntry* entry, TableRows* out) {
    std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get()))
        return damaged(path, QStringLiteral("the table %1 cannot be read.").arg(out->name));
    const qint64 pages = QFileInfo(path).size() / entry->mdb->fmt->pg_size;
    if (mapReachesPastEnd(*table, pages) ||
        mapPagePastEnd(path, entry->mdb, static_cast<qint64>(entry->table_pg), pages))
        return damaged(path, QStringLiteral("the file is cut short."));
    if (const QString why = pageRowsProblem(path, out->name, entry->mdb, *table,
                                            static_cast<qint64>(entry->table_pg), pages);
        !why.isEmpty())
        return damaged(path, why);

    struct Binding {
        int column = -1;
        Kind kind = Kind::Text;
        std::vector<char> buffer;
        int length = 0;
    };
    // Sized once: mdbtools keeps pointers into these until the table is freed.
    std::vector<Binding> bindings(static_cast<size_t>(out->columns.size()));
    QStringList missing;
    for (qsizetype i = 0; i < out->columns.size(); ++i) {
        Binding& b = bindings[static_cast<size_t>(i)];
        for (unsigned c = 0; c < table->num_cols; ++c) {
            const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, c));
            if (QString::fromUtf8(col->name).compare(out->columns[i], Qt::CaseInsensitive) == 0) {
                b.column = static_cast<int>(c);
                b.kind = kindOf(col->col_type);
                break;
            }
        }
        if (b.column < 0) {
            missing << out->columns[i];
        } else if (b.kind == Kind::Unsupported) {
            return incomplete(path, QStringLiteral("the column %1 of the table %2 holds binary "
                                                   "data, which a session file has no place for.")
                                        .arg(out->columns[i], out->name));
        }
    }
    if (!missing.isEmpty())
        return incomplete(path, QStringLiteral("the table %1 lacks the columns %2.")
                                    .arg(out->name, missing.join(QStringLiteral(", "))));

    for (Binding& b : bindings) {
        b.buffer.assign(kBindSize, '\0');
        if (mdb_bind_column(table.get(), b.column + 1, b.buffer.data(), &b.length) < 0)
            return damaged(path, QStringLiteral("the table %1 cannot be read.").arg(out->name));
    }
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        QVariantList row;
        for (const Binding& b : bindings) {
            if (b.length >= kBindSize - 1)
                return incomplete(path, QStringLiteral("the table %1 holds a value too long to "
                                                       "bring over.")
                                            .arg(out->name));
            row << valueOf(b.buffer.data(), b.length, b.kind);
        }
        out->rows.push_back(std::move(row));
    }
    // A page that cannot be read just ends the walk, so the count the file keeps is the
    // only sign that rows were lost. The count may also be lower than the rows there: a file
    // that was not closed properly keeps the count of its last clean close, often 0.
    if (out->rows.size() < table->num_rows)
        return damaged(path, QStringLiteral("only %1 of the %2 rows of the table %3 can be read.")
                                 .arg(out->rows.size())
                                 .arg(table->num_rows)
                                 .arg(out->name));
    return {};
}

Status readOldFileContents(const QString& path, MdbHandle* mdb, OldFileContents* out) {
    const qint64 pages = QFileInfo(path).size() / mdb->fmt->pg_size;

    GPtrArray* catalog = mdb_read_catalog(mdb, MDB_TABLE);
    if (!catalog)
        return damaged(path, QStringLiteral("its list of tables cannot be read."));

    QHash<QString, MdbCatalogEntry*> byName;
    QStringList present;
    for (guint i = 0; i < catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry))
            continue;
        const QString name = QString::fromUtf8(entry->object_name);
        byName.insert(name.toLower(), entry);
        present << name;
    }

    QStringList missing;
    for (const QString& name : schema::tableNames()) {
        if (!byName.contains(name.toLower()))
            missing << name;
    }
    if (!missing.isEmpty()) {
        // The list of tables may have lost the very rows that name them. Its table is defined
        // on page 2 of every file of the format.
        MdbCatalogEntry objectsEntry{};
        objectsEntry.mdb = mdb;
        qstrncpy(objectsEntry.object_name, "MSysObjects", sizeof objectsEntry.object_name);
        objectsEntry.object_type = MDB_TABLE;
        objectsEntry.table_pg = 2;
        std::unique_ptr<MdbTableDef, TableFreer> objects(mdb_read_table(&objectsEntry));
        if (mapPagePastEnd(path, mdb, 2, pages) || (objects && mapReachesPastEnd(*objects, pages)))
            return damaged(path, QStringLiteral("the file is cut short."));
    }
    if (missing.size() == schema::tableNames().size()) {
        return Status::failure(
            QStringLiteral("\"%1\" is not a Tallowby session file: it holds none of the tables "
                           "of a session file%2. Nothing was converted.")
                .arg(shown(path),
                     present.isEmpty()
                         ? QString()
                         : QStringLiteral(" (its tables: %1)").arg(present.join(", "))));
    }
    if (!missing.isEmpty())
        return incomplete(path, QStringLiteral("it lacks the tables %1.").arg(missing.join(", ")));

    for (const QString& name : schema::tableNames()) {
        if (static_cast<qint64>(byName.value(name.toLower())->table_pg) >= pages)
            return damaged(path, QStringLiteral("the file is cut short."));
    }
    for (const QString& name : schema::tableNames()) {
        TableRows table{name, columnsOf(name), {}};
        if (Status st = readTable(path, byName.value(name.toLower()), &table); !st)
            return st;
        if (static_cast<qint64>(mdb->cur_pg) >= pages)
            return damaged(path, QStringLiteral("the file is cut short."));
        out->tables.push_back(std::move(table));
    }
    const QStringList ours = schema::tableNames();
    for (const QString& name : present) {
        if (!ours.contains(name, Qt::CaseInsensitive))
            out->leftBehind << name;
    }
    return {};
}

} // namespace

Status readOldFile(const QString& path, OldFileContents* out) {
    const CNumericLocale cLocale;
    std::unique_ptr<MdbHandle, HandleCloser> mdb(
        mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!mdb)
        return damaged(path, QStringLiteral("it cannot be read as an Access-format file."));
    mdb_set_bind_size(mdb.get(), kBindSize);
    mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(mdb.get(), "%Y-%m-%d");
    mdb_set_boolean_fmt_numbers(mdb.get());

    const qint64 pageSize = mdb->fmt->pg_size;
    if (pageSize <= 0 || QFileInfo(path).size() % pageSize != 0)
        return damaged(path, QStringLiteral("the file is cut short."));
    const qint64 pages = QFileInfo(path).size() / pageSize;
    Status status = readOldFileContents(path, mdb.get(), out);
    // A page past the end reads as nothing, which the library takes for the end of a list or of
    // the rows: whatever the reading concluded, the file was cut short.
    if (static_cast<qint64>(mdb->cur_pg) >= pages)
        return damaged(path, QStringLiteral("the file is cut short."));
    return status;
}

#else

Status readOldFile(const QString& path, OldFileContents*) {
    return Status::failure(QStringLiteral("\"%1\" cannot be converted: this build of "
                                          "tallowby-sessions was made without mdbtools, which "
                                          "reads the Access format.")
                               .arg(shown(path)));
}

#endif

} // namespace tallowby::tool
