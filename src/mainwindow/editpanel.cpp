#include "mainwindow/editpanel.h"

#include "data/boundsource.h"
#include "mainwindow/fieldbindings.h"
#include "mainwindow/icons.h"
#include "mainwindow/panelkeys.h"
#include "platform/prompts.h"
#include "widgets/twips.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QToolBar>

#include <algorithm>

namespace tallowby {

namespace {

// Left to right, with the design name each button carries.
const std::pair<PanelButton, const char*> kPanelButtons[] = {{PanelButton::Add, "Add"},
                                                             {PanelButton::Save, "Save"},
                                                             {PanelButton::Delete, "Delete"},
                                                             {PanelButton::Hide, "Hide"}};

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

} // namespace

EditPanel::EditPanel(QWidget* window, const WindowFace& face, BoundSource* source,
                     const Design& design)
    : QObject(window), face_(face), source_(source), frame_(design.frame),
      bindings_(new FieldBindings(this)) {
    fillToolbar(design.toolbar, design.leadingSeparator);
    reachByKeyboard(frame_, design.toolbar, design.fields);
    // Esc takes back what was typed into the record shown: the fields show it as stored, and
    // nothing is written.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), frame_);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, source_, &BoundSource::revertPending);
}

bool EditPanel::mayHide() {
    const Status s = source_->checkPending();
    if (s)
        return true;
    prompts().message({QStringLiteral("What is typed here cannot be saved:\n%1\n\nPut it right "
                                      "and save it, or press Esc to put back the stored values.")
                           .arg(s.error()),
                       QStringLiteral("Tallowby"), Buttons::Ok, Icon::Critical});
    return false;
}

void EditPanel::fillToolbar(QToolBar* bar, bool leadingSeparator) {
    if (leadingSeparator)
        bar->addSeparator();
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            bar->addSeparator();
        const auto [button, name] = kPanelButtons[i];
        const QString key = QLatin1String(name);
        QAction* action = bar->addAction(panelImage(i + 1), QString());
        action->setObjectName(key);
        action->setToolTip(key);
        bar->widgetForAction(action)->setObjectName(key);
        connect(action, &QAction::triggered, this, [this, b = button] { buttonClicked(b); });
    }
    PanelToolbarFit::fit(bar);
    bar->installEventFilter(new PanelToolbarFit(bar));
}

void EditPanel::show() {
    frame_->show();
}

void EditPanel::bind(QWidget* field, const char* column) {
    bindings_->bind(field, source_, QLatin1String(column));
}

} // namespace tallowby
