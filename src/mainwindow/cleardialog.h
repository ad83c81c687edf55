// The Clear Records dialog: empties the selected night of the open session when OK is pressed.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;

namespace tallowby {

class frmQuillmoor;

// Modeless and a child of its main window, which keeps at most one. The text is built once, when
// the dialog is made; Cancel only hides it, OK and the close box unload it.
class ClearDialog : public QDialog {
    Q_OBJECT
public:
    explicit ClearDialog(frmQuillmoor* window);

    // The window's dialog that is still loaded, if any.
    static ClearDialog* of(const frmQuillmoor* window);

    // OK: clears the night selected on the main window now, then unloads.
    void okClicked();
    void cancelClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void unload();

    QPointer<frmQuillmoor> window_;
};

} // namespace tallowby
