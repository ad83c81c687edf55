// The Select Session dialog: the user picks the session to work on.
#pragma once

#include "catalogue/catalogue.h"

#include <QDialog>

#include <optional>

class QPushButton;
class QRadioButton;

namespace tallowby {

class OpenDialog : public QDialog {
    Q_OBJECT
public:
    OpenDialog();

    // The session whose option is set, tested Summer, Spring, Fall.
    std::optional<SessionId> chosenSession() const;
    bool isOptionSet(const Session& s) const;

signals:
    // OK or the close box: the dialog goes away and the session switch runs.
    void unloaded(OpenDialog* dialog);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* ok_;
    QPushButton* exit_;
    bool centred_ = false;
};

} // namespace tallowby
