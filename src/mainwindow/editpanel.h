// What the three edit panels share: the frame over the grid, the toolbar and the bound fields.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QToolBar;
class QWidget;

namespace tallowby {

class BoundSource;
class FieldBindings;
struct WindowFace;

// The buttons every panel's toolbar has, left to right.
enum class PanelButton { Add, Save, Delete, Hide };

// A panel edits the current record of its source. It tells the window what it did by its
// signals and never calls into the window.
class EditPanel : public QObject {
    Q_OBJECT
public:
    void show();

signals:
    // A record was written or deleted: whatever shows the file shows it as it now is.
    void wroteFile();
    // Hide closed the panel.
    void hidden();

protected:
    struct Design {
        QWidget* frame;
        QToolBar* toolbar;
        bool leadingSeparator; // the bar begins with a separator
        // The panel's fields as they read, row by row; Enter in the last one saves.
        QList<QWidget*> fields;
    };
    // The panel's controls are the window's (its parent's), reached through its face.
    EditPanel(QWidget* window, const WindowFace& face, BoundSource* source, const Design& design);

    // The field (or hidden control, or label) shows the source's column and edits it.
    void bind(QWidget* field, const char* column);

    // A button of the toolbar was pressed.
    virtual void buttonClicked(PanelButton button) = 0;

    // Hide leaves a panel open while what is typed there could not be saved, and says why; false
    // then.
    bool mayHide();

    const WindowFace& face_;
    BoundSource* const source_;
    QWidget* const frame_;

private:
    void fillToolbar(QToolBar* bar, bool leadingSeparator);

    FieldBindings* const bindings_;
};

} // namespace tallowby
