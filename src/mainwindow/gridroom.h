// Keeps every row and column of the main grid within reach while the Edit Games panel lies over
// its lower part.
#pragma once

#include <QObject>

class QWidget;

namespace tallowby {

// The grid's place stays as the layout and its resizing give it; while the panel is shown the
// grid is drawn only down to the panel's top, so that its scroll bars are never under the panel.
class GridRoom : public QObject {
    Q_OBJECT
public:
    GridRoom(QWidget* grid, QWidget* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();

    QWidget* grid_;
    QWidget* panel_;
};

} // namespace tallowby
