// The matches of the Match Night form as a table model: the sheet's lines, and the marks of the
// values a save refused, with their reasons for the eye and for a screen reader.
#pragma once

#include "matchnight/nightsheet.h"

#include <QAbstractTableModel>

#include <functional>
#include <map>

namespace tallowby::matchnight {

// A line's player's record against its opponent over every season, as shown and as read.
struct RecordText {
    QString shown;
    QString read;
};
using RecordLookup = std::function<RecordText(const QString& player, const QString& opponent)>;

// The column after the sheet's that shows the record of each line's player against its opponent.
constexpr int RecordColumn = ColumnCount;

class MatchTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MatchTableModel(QObject* parent = nullptr);

    // Adds the record column, whose cells ask the lookup once a line has a player and an
    // opponent.
    void setRecordLookup(RecordLookup lookup);

    const std::vector<MatchLine>& lines() const { return lines_; }
    void setLines(std::vector<MatchLine> lines);
    // A blank line at the end, numbered after the highest match number; its row.
    int appendLine();
    void removeLine(int row);

    // Marks the cells of the problems (others are left unmarked); an edit of a cell clears its
    // mark.
    void markProblems(const std::vector<Problem>& problems);
    QString problemAt(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVariant recordData(int row, int role) const;

    std::vector<MatchLine> lines_;
    RecordLookup recordLookup_;
    std::map<std::pair<int, int>, QString> problems_;
};

} // namespace tallowby::matchnight
