// The read-only grid over a bound source: one row per record, the field names as headings.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

namespace tallowby {

class BoundSource;

// Reads the source's rows where they are; nothing is copied into items.
class BoundSourceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BoundSourceModel(BoundSource* source, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    BoundSource* source_;
};

// Click and DblClick as the grid delivers them: a double-click comes after its click, and the
// release that ends a double-click is no second click. From the keyboard, Space on the current
// cell is a click and Enter a double-click, delivered the same way.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(BoundSource* source, QWidget* parent = nullptr);

    // The text of the current cell: the one last clicked.
    QString currentCellText() const;

signals:
    void cellClicked(int row, int column);
    void cellDoubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void keepCurrentRow();

    BoundSourceModel* model_;
    BoundSource* source_;
    bool inDoubleClick_ = false;
    // The record of the current cell, so that rows read again keep it current.
    QString currentTable_;
    qint64 currentRowid_ = -1;
    int currentRow_ = -1;
    int currentColumn_ = -1;
};

} // namespace tallowby
