#include "mainwindow/opendialog.h"

#include "mainwindow/app.h"
#include "widgets/designfont.h"
#include "widgets/twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <vector>

namespace tallowby {

OpenDialog::OpenDialog() {
    setObjectName(QStringLiteral("OpenDialog"));
    setWindowTitle(QStringLiteral("Select Session"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(5040), twipsToPixels(2010));
    setFont(designFont());

    auto* text = new QLabel(QStringLiteral("Select the Session you are working with then click "
                                           "OK. You can change sessions at any time. Click Exit "
                                           "to exit the program."),
                            this);
    text->setObjectName(QStringLiteral("Label1"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setGeometry(twipsRect(120, 240, 4695, 615));

    // The options are made in the order they stand on screen, top to bottom, then the buttons
    // beside them: a screen reader lists a window's parts in the order they were made.
    std::vector<const Session*> onScreen;
    for (const Session& s : kSessions)
        onScreen.push_back(&s);
    std::sort(onScreen.begin(), onScreen.end(),
              [](const Session* a, const Session* b) { return a->dialogTop < b->dialogTop; });
    const int widths[] = {1575, 1575, 1215};
    std::vector<QRadioButton*> options(kSessions.size());
    for (const Session* s : onScreen) {
        auto* option = new QRadioButton(QString::fromLatin1(s->dialogCaption), this);
        option->setObjectName(QString::fromLatin1(s->dialogOption));
        option->setGeometry(twipsRect(120, s->dialogTop, widths[static_cast<int>(s->id)], 375));
        options[static_cast<int>(s->id)] = option;
    }

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OKButton"));
    ok_->setGeometry(twipsRect(3720, 960, 1215, 375));
    exit_ = new QPushButton(QStringLiteral("Exit"), this);
    exit_->setObjectName(QStringLiteral("CancelButton"));
    exit_->setGeometry(twipsRect(3720, 1440, 1215, 375));
    // Neither button is the default, nor becomes it: an auto-default button would be made the
    // default when the dialog is shown, and Enter on an option would then press it. Enter presses
    // only a button that has the focus (keyPressEvent).
    for (QPushButton* b : {ok_, exit_}) {
        b->setDefault(false);
        b->setAutoDefault(false);
    }

    QList<QWidget*> tabOrder{ok_, exit_};
    for (const Session& s : kSessions) {
        QRadioButton* option = options[static_cast<int>(s.id)];
        // Set by a click, the arrow keys or a screen reader's toggle alike: a set option is a
        // choice made, and only a choice is ever set here.
        connect(option, &QRadioButton::toggled, ok_, [this](bool on) {
            if (on)
                ok_->setEnabled(true);
        });
        tabOrder << option;
    }
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);

    ok_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, &QWidget::close);
    connect(exit_, &QPushButton::clicked, this, [] { Application::instance().exit(); });
    exit_->setFocus();
}

bool OpenDialog::isOptionSet(const Session& s) const {
    const auto* option = findChild<QRadioButton*>(QLatin1String(s.dialogOption));
    return option && option->isChecked();
}

std::optional<SessionId> OpenDialog::chosenSession() const {
    return findCurrentSession([this](const Session& s) { return isOptionSet(s); });
}

void OpenDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!centred_) {
        centred_ = true;
        centreOnScreen(this);
        exit_->setFocus();
    }
}

void OpenDialog::keyPressEvent(QKeyEvent* event) {
    // Esc presses no button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if ((button == ok_ || button == exit_) && button->isEnabled())
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void OpenDialog::closeEvent(QCloseEvent* event) {
    event->accept();
    hide();
    emit unloaded(this);
}

} // namespace tallowby
