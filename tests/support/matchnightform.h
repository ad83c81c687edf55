// The Match Night form as a person reaches it: Ctrl+N in the main window, its fields and cells.
#pragma once

#include "mainwindow/frmquillmoor.h"
#include "matchnight/frmmatchnight.h"

#include <QString>

class QLineEdit;
class QTableView;

namespace tallowby::test {

// Opens the form with Ctrl+N from the main window; null when it does not come up in front.
frmMatchNight* openMatchNight(frmQuillmoor* w);

QLineEdit* formField(QWidget* form, const char* name);
QTableView* matchTable(QWidget* form);
QString matchCell(QWidget* form, int row, int column);
void clickMatchCell(QWidget* form, int row, int column);
// Clicks the cell, types over it and leaves it with Enter.
void typeMatchCell(QWidget* form, int row, int column, const QString& text);

} // namespace tallowby::test
