// What the toolkit itself costs for the work of a command: raw SQLite reads, a bare table view, a
// bare pair of charts and a bare PDF writer. Each benchmark row is timed against one of them.
#pragma once

#include "data/querycatalogue.h"
#include "reports/qtprintsetup.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPageLayout>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
class QChartView;
class QStandardItemModel;
class QTableView;

namespace tallowby::bench {

// The median of the runs, each after its preparation and with the events it posted handled (the
// views show what changed).
double medianMs(int runs, const std::function<void()>& before, const std::function<void()>& f);

long currentRssKb();
long peakRssKb();

using TextTable = QList<QStringList>;

// Raw SQLite: prepare each query, bind its values, step to the end reading every column.
class Raw {
public:
    explicit Raw(const QString& path);
    ~Raw();
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    void reopen();
    void read(const Query& q, TextTable* rows = nullptr);
    void readSql(const QString& sql, TextTable* rows = nullptr);
    // Another program's change to the file, committed.
    void write(const QString& sql);
    // Every row of every table of the file, as a session load holds them.
    void readEveryTable();
    // The pages the comparison read stay in its connection's cache; given back after each
    // measurement, they are not counted as the program's memory.
    void release();

private:
    void open();
    QByteArray path_;
    sqlite3* db_ = nullptr;
    size_t sink_ = 0; // keeps the reads from being optimised away
};

// Rows of texts for a table view, as plain as a model gets.
class TextModel : public QAbstractTableModel {
public:
    void setRows(TextTable rows);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    TextTable rows_;
    int columns_ = 0;
};

// A shown QTableView over rows read raw: the floor for a command that lists rows in the grid.
class BareGrid {
public:
    explicit BareGrid(QSize size);
    ~BareGrid();
    void show(TextTable rows);

private:
    std::unique_ptr<QTableView> view_;
    TextModel model_;
};

// What the overview shows, taken from it once so that the bare views show the same.
struct OverviewShown {
    TextTable standings;
    QStringList headings;
    // Per chart, per series: its points, and whether it is a scatter of marks.
    struct Series {
        QList<QPointF> points;
        bool marks = false;
    };
    std::vector<Series> team, player;
    QSize size;
};
OverviewShown overviewShown(QWidget* overview);

// A window holding a QTableView over the standings and a QChartView pair with the same series.
class BareOverview {
public:
    explicit BareOverview(const OverviewShown& shown);
    ~BareOverview();
    // Shows the rows and series anew, as a re-read does; unless told that the rows changed, a
    // reading that changes nothing is not shown again, as the overview does.
    void fill(const OverviewShown& shown, bool rowsChanged = false);

private:
    std::unique_ptr<QWidget> window_;
    QTableView* table_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QChartView* charts_[2] = {nullptr, nullptr};
    TextTable shownRows_;
};

// One text as a report printed it.
struct PrintedText {
    int page = 0;
    QPointF baseline; // twips from the printable area's top left
    QString text;
    int font = 0; // in PrintedDocument::fonts
};
struct PrintedDocument {
    QPageLayout layout;
    int resolution = 0;
    std::vector<QFont> fonts;
    std::vector<PrintedText> texts;
    int pages = 0;
};

// The program's own printing to a PDF file, each text also noted on the side.
class RecordingPdfSetup : public QtPrintSetup {
public:
    explicit RecordingPdfSetup(QString path) : path_(std::move(path)) {}
    std::unique_ptr<PrintSurface> beginDocument(int copy, const QString& name) override;
    std::shared_ptr<PrintedDocument> document;

protected:
    bool runDialog(QPrinter& printer) override;

private:
    QString path_;
};

// The print setup answered with one copy to a PDF file, as a user printing to a file would.
class PdfSetup : public QtPrintSetup {
public:
    explicit PdfSetup(QString path) : path_(std::move(path)) {}

protected:
    bool runDialog(QPrinter& printer) override;

private:
    QString path_;
};

// A bare QPdfWriter drawing the texts in their fonts on their pages, into the file.
void writeBarePdf(const PrintedDocument& document, const QString& path);

} // namespace tallowby::bench
