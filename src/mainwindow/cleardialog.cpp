#include "mainwindow/cleardialog.h"

#include "mainwindow/hourglass.h"

#include "maintenance/clearnight.h"
#include "mainwindow/frmquillmoor.h"
#include "mainwindow/twips.h"
#include "platform/prompts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tallowby {

ClearDialog::ClearDialog(frmQuillmoor* window) : QDialog(window), window_(window) {
    setObjectName(QStringLiteral("ClearDialog"));
    setWindowTitle(QStringLiteral("Clear Records"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    setFixedSize(twipsToPixels(6030), twipsToPixels(1620));
    move(twipsToPixels(2760), twipsToPixels(3750));

    auto* text = new QLabel(
        QStringLiteral("This will permanently remove all records on ") +
            window->text("Text16")->text() + QStringLiteral(" of ") +
            window->text("Text15")->text() +
            QStringLiteral(". It is recommended you have a current backup before proceeding."),
        this);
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
    connect(ok, &QPushButton::clicked, this, &ClearDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &ClearDialog::cancelClicked);
}

ClearDialog* ClearDialog::of(const frmQuillmoor* window) {
    return window->findChild<ClearDialog*>(QStringLiteral("ClearDialog"),
                                           Qt::FindDirectChildrenOnly);
}

void ClearDialog::okClicked() {
    QString dayName;
    Status status = Status::failure(QStringLiteral("No session is open."));
    if (window_) {
        const std::optional<SessionId> open = window_->currentSession();
        const std::optional<NightId> selected = window_->currentNight();
        if (open && selected) {
            dayName = QString::fromLatin1(night(*selected).dayName);
            Hourglass hourglass;
            status = clearNight(workingDirectoryPath(session(*open)), *selected);
        }
        if (status)
            emit window_->recordsMayHaveChanged();
    }
    if (!status) {
        const QString what = dayName.isEmpty()
                                 ? QStringLiteral("The records could not be removed.")
                                 : QStringLiteral("The records of %1 could not be removed; "
                                                  "all of them are kept.")
                                       .arg(dayName);
        prompts().message({what + QLatin1Char('\n') + status.error(),
                           QStringLiteral("Clear Records"), Buttons::Ok, Icon::Critical});
    }
    unload();
}

void ClearDialog::cancelClicked() {
    hide();
}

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
