// The Scoring Form dialog: the user picks which of the three scoring-form documents to open.
#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace tallowby {

class FormDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog without waiting, loading it first when it is not loaded; a dialog hidden
    // by Cancel comes back as it was left.
    static FormDialog* showDialog();
    // The loaded dialog, or nullptr.
    static FormDialog* loaded();

    // The chosen document's path: the working directory, a separator and the file name; empty
    // when no option is set.
    QString chosenDocument() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    FormDialog();
    void openChosenDocument();

    QPushButton* ok_;
    QPushButton* cancel_;
    QRadioButton* options_[3];
    bool centred_ = false;
};

} // namespace tallowby
