// The three edit panels, their toolbars, roster browsing and Copy.
#include "mainwindow/frmquillmoor.h"

#include "mainwindow/icons.h"
#include "platform/prompts.h"
#include "widgets/twips.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace tallowby {

namespace {

const char* const kPanelKeys[] = {"Add", "Save", "Delete", "Hide"};

// Twips: the images' size where the toolbar's design height of 390 leaves room for them.
constexpr int kPanelImageSize = 240;
// Pixels: below this an image says nothing; the bar is then too small to work anyway.
constexpr int kSmallestImage = 8;

// All four buttons stay on the bar at any size the window gives it: a button sent to the bar's
// overflow menu shows there without its tool tip, and looks as if it were missing. The bar's
// design height leaves no room for the style's margins around the buttons, so the buttons get
// the bar's whole inside but its one-pixel edge, and the images take what room is left, up to
// their design size.
class PanelToolbarFit : public QObject {
public:
    using QObject::QObject;

    static void fit(QToolBar* bar) {
        const int largest = std::max(kSmallestImage, twipsToPixels(kPanelImageSize));
        for (int size = largest; size >= kSmallestImage; --size) {
            bar->setIconSize(QSize(size, size));
            // The style puts its margins back whenever it lays the bar out anew.
            bar->layout()->setContentsMargins(1, 1, 1, 1);
            bar->layout()->setSpacing(0);
            const QSize needed = bar->sizeHint();
            if (needed.width() <= bar->width() && needed.height() <= bar->height())
                return;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            fit(static_cast<QToolBar*>(watched));
        return false;
    }
};

MessageBoxSpec deleteQuestion(const QString& text) {
    return {text, QStringLiteral("Delete"), Buttons::OkCancel, Icon::Critical,
            DefaultButton::Second};
}

} // namespace

void frmQuillmoor::buildPanelToolbars() {
    const std::pair<const char*, void (frmQuillmoor::*)(const QString&)> bars[] = {
        {"Toolbar2", &frmQuillmoor::toolbar2ButtonClick},
        {"Toolbar3", &frmQuillmoor::toolbar3ButtonClick},
        {"Toolbar4", &frmQuillmoor::toolbar4ButtonClick},
    };
    for (const auto& [name, handler] : bars) {
        auto* bar = control<QToolBar>(name);
        if (bar == control<QToolBar>("Toolbar2"))
            bar->addSeparator();
        for (int i = 0; i < 4; ++i) {
            if (i > 0)
                bar->addSeparator();
            const QString key = QLatin1String(kPanelKeys[i]);
            QAction* action = bar->addAction(panelImage(i + 1), QString());
            action->setObjectName(key);
            action->setToolTip(key);
            bar->widgetForAction(action)->setObjectName(key);
            connect(action, &QAction::triggered, this,
                    [this, h = handler, key] { (this->*h)(key); });
        }
        PanelToolbarFit::fit(bar);
        bar->installEventFilter(new PanelToolbarFit(bar));
    }
}

Status frmQuillmoor::saveEdits(BoundSource* source) {
    if (!source->hasPendingEdit())
        return {};
    const Status s = source->writePending();
    if (s)
        return s;
    // Usually the edit stays pending to be saved again; an edit of a record that is gone is not.
    const QString kept = source->hasPendingEdit()
                             ? QStringLiteral("\n\nWhat you typed is still in the fields.")
                             : QString();
    prompts().message({QStringLiteral("Your change could not be saved:\n%1%2").arg(s.error(), kept),
                       QStringLiteral("Tallowby"), Buttons::Ok, Icon::Critical});
    return Status::failure(QString()); // already told
}

void frmQuillmoor::showFileAsItIs() {
    // Only sources that were read; the games source is not read before a command needs it.
    for (BoundSource* source : {data1_, data2_}) {
        if (source->isOpen())
            (void)source->requery();
    }
}

void frmQuillmoor::editWeekly() {
    control("fmWeekly")->show();
}

void frmQuillmoor::addEditPlayers() {
    control("fmPlayers")->show();
}

void frmQuillmoor::toolbar2ButtonClick(const QString& key) {
    if (key == QLatin1String("Add")) {
        if (saveEdits(data1_)) {
            showFileAsItIs();
            (void)data1_->addNew();
        }
        text("Text1")->setFocus();
    } else if (key == QLatin1String("Save")) {
        if (text("Text1")->text().isEmpty()) {
            prompts().message({QStringLiteral("A Week Number must be entered!"),
                               QStringLiteral("Week Number"), Buttons::Ok, Icon::Exclamation});
            // A weekly row without a week could never be found again: it must not be written.
            // A new row stays, blank, so that its week can still be typed.
            data1_->revertPending();
            text("Text2")->setText(QString());
            text("Text3")->setText(QString());
            return;
        }
        // The panel stays on the record just saved, so that what is typed next edits it.
        if (saveEdits(data1_))
            showFileAsItIs();
    } else if (key == QLatin1String("Delete")) {
        if (!data1_->hasCurrentRecord())
            return;
        const QString week = text("Text1")->text();
        if (prompts().message(
                deleteQuestion(QStringLiteral("Are you sure you want to delete week ") + week +
                               QStringLiteral(" ?"))) != Answer::Ok)
            return;
        reportFailure(data1_->deleteCurrent());
        showFileAsItIs();
    } else if (key == QLatin1String("Hide")) {
        if (!saveEdits(data1_))
            return;
        control("fmWeekly")->hide();
        (void)weeklyView();
    }
}

void frmQuillmoor::toolbar3ButtonClick(const QString& key) {
    if (key == QLatin1String("Add")) {
        if (saveEdits(data2_)) {
            showFileAsItIs();
            (void)data2_->addNew();
        }
        text("Text4")->setFocus();
    } else if (key == QLatin1String("Save")) {
        const QString week = text("Text12")->text();
        if (prompts().message({QStringLiteral("You entered Week number ") + week +
                                   QStringLiteral(" is this correct?"),
                               QStringLiteral("Save"), Buttons::YesNo, Icon::Question,
                               DefaultButton::Second}) != Answer::Yes) {
            text("Text12")->setFocus();
            return;
        }
        if (saveEdits(data2_)) {
            (void)data2_->moveNext();
            showFileAsItIs();
        }
    } else if (key == QLatin1String("Hide")) {
        control("Frame2")->hide();
        control("Command2")->hide();
        (void)weeklyView();
    } else if (key == QLatin1String("Delete")) {
        if (!data2_->hasCurrentRecord())
            return;
        const QString player = text("Text5")->text();
        if (prompts().message(deleteQuestion(QStringLiteral("Are you sure you want to delete ") +
                                             player + QStringLiteral(" ?"))) != Answer::Ok)
            return;
        reportFailure(data2_->deleteCurrent());
        (void)data2_->refresh();
        showFileAsItIs();
    }
}

void frmQuillmoor::toolbar4ButtonClick(const QString& key) {
    if (key == QLatin1String("Add")) {
        if (saveEdits(data3_))
            (void)data3_->addNew();
        text("Text14")->setFocus();
    } else if (key == QLatin1String("Delete")) {
        if (!data3_->hasCurrentRecord())
            return;
        const QString name = text("Text14")->text();
        if (prompts().message(deleteQuestion(QStringLiteral("Are you sure you want to delete ") +
                                             name + QStringLiteral(" ?"))) != Answer::Ok)
            return;
        reportFailure(data3_->deleteCurrent());
        (void)data3_->refresh();
    } else if (key == QLatin1String("Hide")) {
        control("fmPlayers")->hide();
        refillRoster();
    } else if (key == QLatin1String("Save")) {
        // The panel stays on the name just saved.
        if (saveEdits(data3_))
            (void)data3_->requery();
    }
}

void frmQuillmoor::cmdNextClick() {
    if (!saveEdits(data3_) || data3_->recordCount() == 0)
        return;
    (void)data3_->moveNext();
    if (data3_->eof())
        (void)data3_->moveFirst();
}

void frmQuillmoor::cmdPrevClick() {
    if (!saveEdits(data3_) || data3_->recordCount() == 0)
        return;
    (void)data3_->movePrevious();
    if (data3_->bof())
        (void)data3_->moveLast();
}

void frmQuillmoor::copyClick() {
    const QString name = control<QComboBox>("Combo1")->currentText();
    // The copied name is an edit of the record like a typed one.
    data2_->setFieldText(QStringLiteral("Player"), name);
    text("Text5")->setText(name);
    text("Text6")->setFocus();
}

} // namespace tallowby
