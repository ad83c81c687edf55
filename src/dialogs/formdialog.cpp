#include "dialogs/formdialog.h"

#include "catalogue/catalogue.h"
#include "data/scoringsheet.h"
#include "platform/documentopener.h"
#include "platform/prompts.h"
#include "widgets/designfont.h"
#include "widgets/twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace tallowby {

namespace {

struct DocumentOption {
    const char* name;
    const char* caption;
    int top;   // twips
    int width; // twips
    const char* fileName;
    const char* formatName; // shown beside the option
    const char* format;     // what the option opens, whatever program the system has for it
};

// The captions name programs the system may well not have; what the option opens is its
// document's format, named beside it, and the system's own program for that format opens it.
const DocumentOption kOptions[3] = {
    {"Option1", "Microsoft Word", 960, 1575, kScoringDocumentName, "lblFormat1", "document (.doc)"},
    {"Option2", "Microsoft Works", 1440, 1575, kScoringWorksheetName, "lblFormat2",
     "spreadsheet (.wks)"},
    {"Option3", "HTML", 1920, 1215, kScoringSheetName, "lblFormat3", "web page (.html)"},
};

QPointer<FormDialog> g_loaded;

} // namespace

FormDialog* FormDialog::showDialog() {
    if (!g_loaded)
        g_loaded = new FormDialog;
    g_loaded->show();
    g_loaded->raise();
    g_loaded->activateWindow();
    return g_loaded;
}

FormDialog* FormDialog::loaded() {
    return g_loaded;
}

FormDialog::FormDialog() {
    setObjectName(QStringLiteral("FormDialog"));
    setWindowTitle(QStringLiteral("Scoring Form"));
    // A tool window stays out of the task bar; the close box is its only title-bar button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(twipsToPixels(4935), twipsToPixels(2340));
    setFont(designFont());

    auto* text = new QLabel(QStringLiteral("Choose  which program to open the form with. The "
                                           "program you chose must be present on your computer."),
                            this);
    text->setObjectName(QStringLiteral("Label1"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setGeometry(twipsRect(120, 120, 3375, 615));

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OKButton"));
    ok_->setGeometry(twipsRect(3600, 120, 1215, 375));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    cancel_->setGeometry(twipsRect(3600, 600, 1215, 375));
    for (QPushButton* b : {ok_, cancel_}) {
        b->setDefault(false);
        b->setAutoDefault(true);
    }

    for (int i = 0; i < 3; ++i) {
        const DocumentOption& o = kOptions[i];
        options_[i] = new QRadioButton(QString::fromLatin1(o.caption), this);
        options_[i]->setObjectName(QString::fromLatin1(o.name));
        options_[i]->setGeometry(twipsRect(120, o.top, o.width, 375));
        connect(options_[i], &QRadioButton::clicked, ok_, [this] { ok_->setEnabled(true); });
        auto* format = new QLabel(QString::fromLatin1(o.format), this);
        format->setObjectName(QString::fromLatin1(o.formatName));
        format->setGeometry(twipsRect(1740, o.top, 1800, 375));
        format->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        options_[i]->setAccessibleDescription(QStringLiteral("Opens the scoring form as a ") +
                                              format->text());
    }

    ok_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, &QWidget::close);
    connect(cancel_, &QPushButton::clicked, this, &QWidget::hide);
}

QString FormDialog::chosenDocument() const {
    // Tested in order, each on its own: the first option that is set chooses.
    for (int i = 0; i < 3; ++i) {
        if (options_[i]->isChecked())
            return joinWorkingDirectory(QDir::toNativeSeparators(QDir::currentPath()),
                                        QString::fromLatin1(kOptions[i].fileName));
    }
    return QString();
}

void FormDialog::openChosenDocument() {
    const QString path = chosenDocument();
    if (path.isEmpty())
        return;
    const QString title = QStringLiteral("Scoring Form");
    if (!QFileInfo::exists(path)) {
        prompts().message(
            {QStringLiteral("The scoring form \"%1\" was not found, so it cannot be opened.\n\n"
                            "'tallowby-sessions init FOLDER' writes the blank forms that a "
                            "folder lacks and leaves every file already in it as it is.")
                 .arg(path),
             title, Buttons::Ok, Icon::Exclamation});
        return;
    }
    const QString programDir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    // The dialog is gone by the time the platform answers, so the answer holds nothing of it.
    documentOpener().open(winId(), path, programDir, [title](const Status& st) {
        if (!st)
            prompts().message({st.error(), title, Buttons::Ok, Icon::Exclamation});
    });
}

void FormDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!centred_) {
        centred_ = true;
        centreOnScreen(this);
    }
}

void FormDialog::keyPressEvent(QKeyEvent* event) {
    // Neither button is the cancel button: Esc presses nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FormDialog::closeEvent(QCloseEvent* event) {
    // OK and the close box unload the dialog; the next showing loads it anew.
    event->accept();
    hide();
    if (g_loaded == this)
        g_loaded = nullptr;
    openChosenDocument();
    deleteLater();
}

} // namespace tallowby
