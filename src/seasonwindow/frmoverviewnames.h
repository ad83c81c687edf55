// What a screen reader reads for the season overview's standings and charts.
#pragma once

class QWidget;

namespace tallowby {

// Names the standings table and the two charts, and says what each chart shows; the numbers
// behind the charts are read from the standings table and the main window's grid.
void nameOverviewForReaders(QWidget* overview);

} // namespace tallowby
