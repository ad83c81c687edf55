/*
 * A modeless confirmation dialog for clearing one night. It pins the session and night selected in
 * the main window each time its text is built, and on OK hands that pair to the window's file
 * commands. Cancel or Escape only hides it, while a finished clear or a close unloads it for good.
 */
#include "mainwindow/cleardialog.h"

#include "mainwindow/frmquillmoor.h"
#include "session/filecommands.h"
#include "widgets/twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tallowby {

ClearDialog::ClearDialog(frmQuillmoor* window) : QDialog(window), window_(window) {
    setObjectName(QStringLiteral("ClearDialog"));
    setWindowTitle(QStringLiteral("Clear Records"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    setFixedSize(twipsToPixels(6030), twipsToPixels(1620));
    move(twipsToPixels(2760), twipsToPixels(3750));

    auto* text = new QLabel(this);
    text_ = text;
    text->setObjectName(QStringLiteral("Label1"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setGeometry(twipsRect(120, 120, 5775, 735));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    text->setPalette(palette);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(twipsRect(960, 960, 1215, 375));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setGeometry(twipsRect(3840, 960, 1215, 375));
    // A whole night goes with OK: Enter presses Cancel wherever the focus is, and OK never
    // becomes the default by taking the focus.
    ok->setAutoDefault(false);
    cancel->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &ClearDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &ClearDialog::cancelClicked);

    // Rebuilding on every night or session change keeps target_ matching the text shown, so OK
    // clears the night the user read.
    connect(&window->context(), &SessionContext::selectedNightChanged, this,
            &ClearDialog::buildText);
    connect(&window->context(), &SessionContext::sessionChanged, this, &ClearDialog::buildText);
    buildText();
}

void ClearDialog::buildText() {
    // target_ is emptied first. With no open session or no selected night it stays empty, and the
    // text lacks the day and session names.
    target_.reset();
    QString dayName;
    QString displayName;
    if (window_) {
        const std::optional<SessionId> open = window_->currentSession();
        const std::optional<NightId> selected = window_->currentNight();
        if (open && selected) {
            target_ = std::make_pair(*open, *selected);
            dayName = QString::fromLatin1(night(*selected).dayName);
            displayName = QString::fromLatin1(session(*open).displayName);
        }
    }
    text_->setText(QStringLiteral("This will permanently remove all records on ") + dayName +
                   QStringLiteral(" of ") + displayName +
                   QStringLiteral(". It is recommended you have a current backup before "
                                  "proceeding."));
}

// Showing a hidden dialog again reads the current selection before it appears.
void ClearDialog::showEvent(QShowEvent* event) {
    buildText();
    QDialog::showEvent(event);
}

// Matches the object name set in the constructor. A dialog being unloaded is already detached from
// its parent, so it is not found.
ClearDialog* ClearDialog::of(const frmQuillmoor* window) {
    return window->findChild<ClearDialog*>(QStringLiteral("ClearDialog"),
                                           Qt::FindDirectChildrenOnly);
}

// With the window already gone there is nothing to clear, so the dialog only unloads.
void ClearDialog::okClicked() {
    if (!window_) {
        unload();
        return;
    }
    FileCommands& files = window_->files();
    const FileCommands::ClearEnd end = files.clearNight(target_);
    // Stayed leaves the dialog shown. Any other end unloads it, and only Cleared goes on to show
    // the emptied night.
    if (end == FileCommands::ClearEnd::Stayed)
        return;
    unload();
    if (end == FileCommands::ClearEnd::Cleared)
        files.showClearedNight();
}

void ClearDialog::cancelClicked() {
    hide();
}

// Escape and other rejects only hide the dialog, as Cancel does, so it stays a child and of()
// finds it again.
void ClearDialog::reject() {
    cancelClicked();
}

// Closing from the title bar unloads rather than hides, so a later request builds a new dialog.
void ClearDialog::closeEvent(QCloseEvent* event) {
    event->accept();
    unload();
}

void ClearDialog::unload() {
    hide();
    // Out of the window's reach at once, so that the next Clear Session loads a new dialog even
    // before this one is deleted.
    setParent(nullptr);
    deleteLater();
}

} // namespace tallowby
