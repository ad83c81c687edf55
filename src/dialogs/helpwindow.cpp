#include "dialogs/helpwindow.h"

#include "widgets/accessiblefactory.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

// The pages sit in the widgets library, which the linker would drop unless something names them.
static void initHelpPages() {
    Q_INIT_RESOURCE(help);
}

namespace tallowby {

namespace {

const char* const kContents = "qrc:/help/index.html";

// The page F1 opens in each window, by the window's name; the main window, the help itself and
// any window not named here open the contents.
const std::pair<const char*, const char*> kWindowPages[] = {
    {"OpenDialog", "qrc:/help/starting.html"},
    {"ClearDialog", "qrc:/help/maintenance.html#clear"},
    {"FormDialog", "qrc:/help/scoringform.html"},
    {"frmSplash", "qrc:/help/commands.html#about"},
    {"frmOverview", "qrc:/help/season.html"},
    {"frmMatchNight", "qrc:/help/matchnight.html"},
    {"frmLeagueRules", "qrc:/help/archive.html#rules"},
    {"frmLineup", "qrc:/help/lineup.html"},
    {"frmCareers", "qrc:/help/careers.html"},
};

// A message box or other window without a page of its own answers for the window it belongs to.
QUrl pageFor(const QWidget* widget) {
    for (const QWidget* w = widget ? widget->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        for (const auto& [window, page] : kWindowPages) {
            if (w->objectName() == QLatin1String(window))
                return QUrl(QLatin1String(page));
        }
    }
    return QUrl(QLatin1String(kContents));
}

QPointer<HelpWindow> g_loaded;

bool isHelpKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_F1 && !key->isAutoRepeat() &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A key press reaches the window first and then its focus widget: answer it once, at
        // the first widget that sees it.
        if (watched->isWidgetType() && isHelpKey(event)) {
            HelpWindow::showHelp(pageFor(static_cast<QWidget*>(watched)));
            return true;
        }
        return false;
    }
};

QToolButton* navigationButton(QWidget* parent, const char* name, const QString& text,
                              QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(QString(text).remove(QLatin1Char('&')));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

} // namespace

HelpWindow* HelpWindow::showHelp(const QUrl& page) {
    if (!g_loaded)
        g_loaded = new HelpWindow;
    // The page asked for, also when the window is open on another: help asked for from a window
    // is about that window, not about what was read last.
    g_loaded->browser_->setSource(page.isEmpty() ? QUrl(QLatin1String(kContents)) : page);
    if (g_loaded->isMinimized())
        g_loaded->showNormal();
    g_loaded->show();
    g_loaded->raise();
    g_loaded->activateWindow();
    return g_loaded;
}

HelpWindow* HelpWindow::loaded() {
    return g_loaded;
}

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window) {
    initHelpPages();
    installAccessibleFactory();
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Tallowby Help"));
    // Roomy where the screen has it; on a small or scaled screen within its free area (less the
    // frame the window manager adds, as it framed the window in front), so nothing lies off it.
    QSize room(760, 600);
    if (QScreen* screen = this->screen()) {
        const QWidget* active = QApplication::activeWindow();
        const QSize frame =
            active ? (active->frameGeometry().size() - active->size()).expandedTo({0, 0})
                   : QSize(0, 0);
        room = room.boundedTo(screen->availableGeometry().size() - frame);
    }
    resize(room);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenExternalLinks(true);

    // Each button has its letter; the contents also Alt+Home, a browser's key for its home page.
    QToolButton* contents =
        navigationButton(this, "helpContents", QStringLiteral("&Contents"), QStyle::SP_DirHomeIcon);
    QToolButton* back =
        navigationButton(this, "helpBack", QStringLiteral("&Back"), QStyle::SP_ArrowBack);
    QToolButton* forward =
        navigationButton(this, "helpForward", QStringLiteral("&Forward"), QStyle::SP_ArrowForward);
    contents->setToolTip(QStringLiteral("Contents (Alt+C, Alt+Home)"));
    auto* home = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Home), this);
    connect(home, &QShortcut::activated, contents, &QToolButton::click);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QToolButton::clicked, browser_,
            [this] { browser_->setSource(QUrl(QLatin1String(kContents))); });
    connect(back, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Tallowby Help")
                                       : QStringLiteral("Tallowby Help - ") + title);
        // A screen reader names the page where the focus is, as the title names it.
        browser_->setAccessibleName(title.isEmpty() ? QStringLiteral("Tallowby Help") : title);
    });

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(contents);
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(browser_);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void installHelpKey() {
    static QPointer<HelpKeyFilter> filter;
    if (!filter)
        filter = new HelpKeyFilter(qApp);
    qApp->removeEventFilter(filter);
    qApp->installEventFilter(filter);
}

void pressHelpKey(QWidget* window) {
    if (!window)
        return;
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

} // namespace tallowby
