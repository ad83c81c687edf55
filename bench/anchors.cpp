/*
 * Supplies the timing, memory and toolkit-only baselines that the benchmark compares each command
 * against. Raw reads a SQLite file directly, and BareGrid shows the rows it reads in a QTableView
 * over TextModel. overviewShown copies the real overview's standings and chart series once, and
 * BareOverview builds a plain window from that copy; its fill redraws only what changed. As the
 * program prints, RecordingPdfSetup gives it a NotingSurface that records each text into a fresh
 * PrintedDocument, and writeBarePdf later replays that record through a bare QPdfWriter.
 */
#include "anchors.h"

#include "reports/qtprintsurface.h"

#include <QAbstractSeries>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QScatterSeries>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <sqlite3.h>

#include <algorithm>

namespace tallowby::bench {

// Each run calls before untimed, then times f together with the events f posted. Sorting and
// taking index size/2 gives the median: for 9 runs that is the fifth-smallest time, and for an
// even count the upper of the middle two.
double medianMs(int runs, const std::function<void()>& before, const std::function<void()>& f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        before();
        // Handled before the clock starts so that work posted by the preparation is not counted.
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        f();
        // Repaints and other events that f posted count towards its time.
        QCoreApplication::processEvents();
        times.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The second field of statm is the number of resident pages, which this counts at 4 KiB each. It
// returns 0 when the file cannot be opened.
long currentRssKb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLong() * 4;
}

// The process's own high-water mark: getrusage() carries the parent's over exec(), and the
// memory figures come from a child of a process that grew.
long peakRssKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The line reads like "VmHWM:   1234 kB": the text after the six-character key is trimmed,
        // and its first word is the figure in kB. If no such line is found, the result is 0.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

Raw::Raw(const QString& path) : path_(path.toUtf8()) {
    open();
}

Raw::~Raw() {
    sqlite3_close(db_);
}

// The file is opened read-write without SQLITE_OPEN_CREATE, so it must already exist; the result
// is not checked.
void Raw::open() {
    sqlite3_open_v2(path_.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
}

// A new connection starts with an empty page cache, so the reads that follow are cold.
void Raw::reopen() {
    sqlite3_close(db_);
    open();
}

void Raw::release() {
    sqlite3_db_release_memory(db_);
}

// Values are bound as text to parameters 1, 2, ... in order. SQLITE_TRANSIENT makes SQLite copy
// each one, because v is destroyed at the end of every loop pass. Without a rows table, only the
// first byte of each column goes into the sink, which still makes SQLite produce the text.
void Raw::read(const Query& q, TextTable* rows) {
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = q.text.toUtf8();
    sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr);
    for (int i = 0; i < q.values.size(); ++i) {
        const QByteArray v = q.values[i].toUtf8();
        sqlite3_bind_text(st, i + 1, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    const int n = sqlite3_column_count(st);
    size_t sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < n; ++c) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            if (rows)
                row << QString::fromUtf8(t, t ? sqlite3_column_bytes(st, c) : 0);
            else
                sink += t ? static_cast<unsigned char>(t[0]) : 0;
        }
        if (rows)
            *rows << row;
    }
    sqlite3_finalize(st);
    // Kept in a member so the summed bytes remain observable after the call.
    sink_ += sink;
}

void Raw::readSql(const QString& sql, TextTable* rows) {
    read(Query{sql, {}, {}}, rows);
}

void Raw::write(const QString& sql) {
    sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

// Table names are read first, then each table is read whole; the name is double-quoted so that
// names with spaces or keywords still parse.
void Raw::readEveryTable() {
    TextTable tables;
    readSql(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table'"), &tables);
    for (const QStringList& t : tables)
        readSql(QStringLiteral("SELECT * FROM \"%1\"").arg(t.value(0)));
}

// The column count comes from the first row only; data() uses value(), so a shorter row shows
// empty cells rather than failing.
void TextModel::setRows(TextTable rows) {
    beginResetModel();
    rows_ = std::move(rows);
    columns_ = rows_.isEmpty() ? 0 : static_cast<int>(rows_.first().size());
    endResetModel();
}

int TextModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TextModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant TextModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    return rows_.at(index.row()).value(index.column());
}

// The view is shown and its events handled here, so the first timed show does not pay for creating
// the window.
BareGrid::BareGrid(QSize size) : view_(std::make_unique<QTableView>()) {
    view_->setModel(&model_);
    view_->resize(size);
    view_->show();
    QCoreApplication::processEvents();
}

BareGrid::~BareGrid() = default;

void BareGrid::show(TextTable rows) {
    model_.setRows(std::move(rows));
}

namespace {

// Only XY series are copied; any other kind of series is skipped. Each copy keeps its points and
// whether it was a scatter series.
void seriesOf(QChartView* view, std::vector<OverviewShown::Series>* out) {
    for (QAbstractSeries* s : view->chart()->series()) {
        const auto* xy = qobject_cast<QXYSeries*>(s);
        if (!xy)
            continue;
        out->push_back({xy->points(), s->type() == QAbstractSeries::SeriesTypeScatter});
    }
}

// Axes are created after every series is added, so they span all of them. The view takes the
// chart, and the caller takes the view.
QChartView* newChart(const std::vector<OverviewShown::Series>& series) {
    auto* chart = new QChart;
    for (const OverviewShown::Series& s : series) {
        QXYSeries* xy = s.marks ? static_cast<QXYSeries*>(new QScatterSeries)
                                : static_cast<QXYSeries*>(new QLineSeries);
        xy->replace(s.points);
        chart->addSeries(xy);
    }
    chart->createDefaultAxes();
    auto* view = new QChartView(chart);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

} // namespace

// The child names tblStandings, chartTeam and chartPlayer must exist in the overview; the lookups
// are used without a check.
OverviewShown overviewShown(QWidget* overview) {
    OverviewShown shown;
    shown.size = overview->size();
    const auto* table = overview->findChild<QTableView*>(QStringLiteral("tblStandings"));
    const QAbstractItemModel* m = table->model();
    for (int c = 0; c < m->columnCount(); ++c)
        shown.headings << m->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c)
            row << m->index(r, c).data().toString();
        shown.standings << row;
    }
    seriesOf(overview->findChild<QChartView*>(QStringLiteral("chartTeam")), &shown.team);
    seriesOf(overview->findChild<QChartView*>(QStringLiteral("chartPlayer")), &shown.player);
    return shown;
}

// The table, team chart and player chart share the window's height in the ratio 2:3:3.
BareOverview::BareOverview(const OverviewShown& shown) : window_(std::make_unique<QWidget>()) {
    auto* layout = new QVBoxLayout(window_.get());
    table_ = new QTableView;
    model_ = new QStandardItemModel(table_);
    table_->setModel(model_);
    layout->addWidget(table_, 2);
    charts_[0] = newChart(shown.team);
    charts_[1] = newChart(shown.player);
    layout->addWidget(charts_[0], 3);
    layout->addWidget(charts_[1], 3);
    fill(shown);
    window_->resize(shown.size);
    window_->show();
}

BareOverview::~BareOverview() = default;

// An unchanged reading returns early and also skips the charts. Otherwise the model is rebuilt,
// and chart series are paired by index up to the shorter of the two lists. Only series whose
// points differ are replaced.
void BareOverview::fill(const OverviewShown& shown, bool rowsChanged) {
    if (!rowsChanged && shown.standings == shownRows_)
        return;
    shownRows_ = shown.standings;
    model_->clear();
    model_->setHorizontalHeaderLabels(shown.headings);
    for (const QStringList& row : shown.standings) {
        QList<QStandardItem*> items;
        for (const QString& text : row)
            items << new QStandardItem(text);
        model_->appendRow(items);
    }
    table_->resizeColumnsToContents();
    for (int c = 0; c < 2; ++c) {
        const std::vector<OverviewShown::Series>& series = c == 0 ? shown.team : shown.player;
        const QList<QAbstractSeries*> made = charts_[c]->chart()->series();
        for (size_t s = 0; s < series.size() && s < size_t(made.size()); ++s) {
            auto* xy = static_cast<QXYSeries*>(made[qsizetype(s)]);
            if (xy->points() != series[s].points)
                xy->replace(series[s].points);
        }
    }
}

namespace {

// The program's surface, noting each text with its page, place and font as it goes by.
class NotingSurface : public QtPrintSurface {
public:
    NotingSurface(QPrinter* printer, std::shared_ptr<PrintedDocument> document)
        : QtPrintSurface(printer), document_(std::move(document)) {}

protected:
    // The index is taken before the push_back. When the font is new, it therefore equals the old
    // size, which is where the font lands: with two fonts noted, a new one gets index 2. Adding
    // the ascent moves the given position down to the baseline.
    void output(const PrintList& items, const QList<QPointF>& positions) override {
        const QFont f = qtFont(font());
        auto found = std::find(document_->fonts.begin(), document_->fonts.end(), f);
        const int index = static_cast<int>(found - document_->fonts.begin());
        if (found == document_->fonts.end())
            document_->fonts.push_back(f);
        const double ascent = QFontMetricsF(f).ascent();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].kind != PrintItem::Kind::Text || items[i].text.isEmpty())
                continue;
            document_->texts.push_back(
                {page(), positions[i] + QPointF(0, ascent), items[i].text, index});
        }
        document_->pages = std::max(document_->pages, pages());
        // The real surface still draws, so the program's PDF is produced as usual.
        QtPrintSurface::output(items, positions);
    }

private:
    std::shared_ptr<PrintedDocument> document_;
};

} // namespace

// No dialog is shown; the printer is set up for one copy to the PDF path and accepted.
bool RecordingPdfSetup::runDialog(QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path_);
    printer.setCopyCount(1);
    return true;
}

// Every document replaces the one noted before it, so document holds only the last one printed.
std::unique_ptr<PrintSurface> RecordingPdfSetup::beginDocument(int copy, const QString& name) {
    // The printer set up as the program sets it up for each document.
    (void)QtPrintSetup::beginDocument(copy, name);
    document = std::make_shared<PrintedDocument>();
    document->layout = printer().pageLayout();
    document->resolution = printer().resolution();
    return std::make_unique<NotingSurface>(&printer(), document);
}

bool PdfSetup::runDialog(QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path_);
    printer.setCopyCount(1);
    return true;
}

// The stable sort groups texts by page but keeps their print order within each page. The scale
// converts twips, 1440 to the inch, to the writer's dots: at 1200 dpi it is 1200/1440 ≈ 0.833.
void writeBarePdf(const PrintedDocument& document, const QString& path) {
    std::vector<const PrintedText*> order;
    for (const PrintedText& t : document.texts)
        order.push_back(&t);
    std::stable_sort(order.begin(), order.end(),
                     [](const PrintedText* a, const PrintedText* b) { return a->page < b->page; });
    QPdfWriter writer(path);
    writer.setResolution(document.resolution);
    writer.setPageLayout(document.layout);
    QPainter painter(&writer);
    const double scale = document.resolution / 1440.0;
    painter.scale(scale, scale);
    int page = 1;
    int font = -1;
    for (const PrintedText* t : order) {
        // Pages are counted from 1, and every page up to the text's page is started, even one that
        // has no text.
        for (; page < t->page; ++page)
            writer.newPage();
        if (t->font != font) {
            font = t->font;
            painter.setFont(document.fonts[size_t(font)]);
        }
        painter.drawText(t->baseline, t->text);
    }
    // Trailing pages without text are still added, so the page count matches the program's.
    for (; page < document.pages; ++page)
        writer.newPage();
}

} // namespace tallowby::bench
