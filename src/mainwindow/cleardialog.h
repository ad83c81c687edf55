// The Clear Records dialog: empties the selected night of the open session when OK is pressed.
#pragma once

#include <QDialog>
#include <QPointer>

#include "catalogue/catalogue.h"

#include <optional>
#include <utility>

class QLabel;

namespace tallowby {

class frmQuillmoor;

// Modeless and a child of its main window, which keeps at most one. Cancel only hides it, OK and
// the close box unload it. Its text names the night and session that OK clears: it is built each
// time the dialog is shown and again whenever the window's night or session changes meanwhile.
// Cancel is the default button, so Enter and Esc never clear a night.
class ClearDialog : public QDialog {
    Q_OBJECT
public:
    explicit ClearDialog(frmQuillmoor* window);

    // The window's dialog that is still loaded, if any.
    static ClearDialog* of(const frmQuillmoor* window);

    // OK: writes the window's pending edits, clears the night the text names, then unloads and
    // shows the emptied night on the window.
    void okClicked();
    void cancelClicked();
    void reject() override; // Esc

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildText();
    void unload();

    QPointer<frmQuillmoor> window_;
    QLabel* text_ = nullptr;
    // What the text names, so that OK clears exactly that.
    std::optional<std::pair<SessionId, NightId>> target_;
};

} // namespace tallowby
