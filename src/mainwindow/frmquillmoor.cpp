#include "mainwindow/frmquillmoor.h"

#include "mainwindow/app.h"
#include "mainwindow/controltable.h"
#include "mainwindow/datagrid.h"
#include "mainwindow/fieldbindings.h"
#include "mainwindow/optionnames.h"
#include "mainwindow/panelkeys.h"
#include "mainwindow/readernames.h"
#include "mainwindow/resize.h"
#include "platform/prompts.h"
#include "stats/recordvalues.h"
#include "widgets/designfont.h"
#include "widgets/linecontrol.h"
#include "widgets/twips.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

#include <algorithm>

namespace tallowby {

namespace {

const char* const kStatisticsLabels[] = {"Label16", "Label17", "Label18", "Label19",
                                         "Label20", "Label21", "Label23", "Label24",
                                         "Label25", "Label26", "Label27", "Label28"};
const char* const kPointsLabels[] = {"Label30", "Label31", "Label32", "Label33"};

// The W/L list is 495 twips wide: the style's drop-down button would leave a "W" less room than it
// takes. A narrower button gives the letter its room; the list's design size stays.
class NarrowDropDownStyle : public QProxyStyle {
public:
    explicit NarrowDropDownStyle(int buttonWidth) : buttonWidth_(buttonWidth) {}

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        QRect r = QProxyStyle::subControlRect(control, option, part, widget);
        if (control != CC_ComboBox || (part != SC_ComboBoxArrow && part != SC_ComboBoxEditField))
            return r;
        const int spare =
            QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget).width() -
            buttonWidth_;
        if (spare <= 0)
            return r;
        return part == SC_ComboBoxArrow ? r.adjusted(spare, 0, 0, 0) : r.adjusted(0, 0, spare, 0);
    }

private:
    int buttonWidth_;
};

// The controls of a container in reading order: row by row from the top, left to right within
// a row. A control whose top lies within the upper half of a row's first control stands in that
// row. A control that takes no focus itself (a panel, a toolbar) gives its own controls, in their
// reading order, where it stands.
void appendInReadingOrder(QWidget* container, QList<QWidget*>* order) {
    QList<QWidget*> children;
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow())
            children << w;
    }
    std::stable_sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) {
        return a->y() < b->y() || (a->y() == b->y() && a->x() < b->x());
    });
    while (!children.isEmpty()) {
        const QRect leader = children.first()->geometry();
        auto rowEnd = std::find_if(children.begin(), children.end(), [&](QWidget* w) {
            return w->y() >= leader.top() + leader.height() / 2 && w->y() > leader.top();
        });
        QList<QWidget*> row(children.begin(), rowEnd);
        children.erase(children.begin(), rowEnd);
        std::stable_sort(row.begin(), row.end(),
                         [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        for (QWidget* w : row) {
            if (w->focusPolicy() & Qt::TabFocus)
                *order << w;
            else
                appendInReadingOrder(w, order);
        }
    }
}

// Tab goes through the window as it reads, not in the order the controls were made.
void orderTabsAsRead(QWidget* client) {
    QList<QWidget*> tabOrder;
    appendInReadingOrder(client, &tabOrder);
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
}

QFont dialogFont(bool bold) {
    QFont f = designFont();
    f.setBold(bold);
    return f;
}

} // namespace

frmQuillmoor::frmQuillmoor() {
    setObjectName(QStringLiteral("frmQuillmoor"));
    setWindowTitle(QStringLiteral("Tallowby"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    context_ = new SessionContext(this);
    context_->setObjectName(QStringLiteral("sessionContext"));
    data1_ = new BoundSource(QStringLiteral("Data1"), this);
    data2_ = new BoundSource(QStringLiteral("Data2"), this);
    data3_ = new BoundSource(QStringLiteral("Data3"), this);
    data2_->setRecordSource(QStringLiteral("Wednesday"));
    data3_->setRecordSource(QStringLiteral("Players"));
    // The figures read these records' numbers and results: a value they could not count is
    // refused when it would be written, rather than quietly counted as something else.
    for (BoundSource* source : {data1_, data2_})
        source->setValueCheck(
            [](const QString& column, QString* text) { return checkRecordValue(column, text); });

    buildControls();
    buildPanelToolbars();
    nameFieldsAndFigures(*this);
    reachPanelCommandsByKeyboard(*this);
    orderTabsAsRead(centralWidget());
    bindFields();
    buildMenus();
    buildToolbar();
    followContext();
    Resize::startFromDesign(this);
}

frmQuillmoor::~frmQuillmoor() {
    // The window's sources close with it.
    data1_->close();
    data2_->close();
    data3_->close();
}

void frmQuillmoor::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFont(dialogFont(false));
    setCentralWidget(client);
    client->resize(twipsToPixels(8865), twipsToPixels(5775));
    // The design font is not scaled with the layout: below the design size the fields and the
    // panels' buttons could no longer hold what they show, so the window stops shrinking there.
    client->setMinimumSize(client->size());

    QList<QWidget*> panels;
    for (const ControlDesign& d : mainWindowDesign()) {
        QWidget* parent = d.parent ? client->findChild<QWidget*>(QLatin1String(d.parent)) : client;
        const QString caption = QString::fromUtf8(d.caption);
        QWidget* w = nullptr;
        switch (d.kind) {
        case ControlKind::Toolbar: {
            auto* bar = new QToolBar(parent);
            bar->setMovable(false);
            bar->setFloatable(false);
            bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
            w = bar;
            break;
        }
        case ControlKind::Option: {
            auto* option = new QRadioButton(caption, parent);
            option->setChecked(d.flags & Checked);
            w = option;
            break;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(caption, parent);
            label->setWordWrap(d.height >= 400); // only labels more than one line high wrap
            label->setAlignment((d.flags & Centred ? Qt::AlignHCenter : Qt::AlignLeft) |
                                Qt::AlignTop);
            w = label;
            break;
        }
        case ControlKind::Text:
            w = new QLineEdit(caption, parent);
            break;
        case ControlKind::Button:
            w = new QPushButton(caption, parent);
            break;
        case ControlKind::Combo: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setEditText(caption);
            w = combo;
            break;
        }
        case ControlKind::Frame: {
            auto* frame = new QGroupBox(caption, parent);
            frame->setAutoFillBackground(true);
            panels << frame;
            w = frame;
            break;
        }
        case ControlKind::Grid:
            grid_ = new DataGrid(data1_, parent);
            w = grid_;
            break;
        case ControlKind::Line:
            w = new LineControl(d.left, d.top, d.width, d.height, parent);
            break;
        }
        w->setObjectName(QLatin1String(d.name));
        if (d.kind != ControlKind::Line)
            setTwipsPlace(w, QRectF(d.left, d.top, d.width, d.height));
        if (d.toolTip)
            w->setToolTip(QString::fromUtf8(d.toolTip));
        if (d.flags & (Red | DarkRed)) {
            QPalette pal = w->palette();
            pal.setColor(QPalette::WindowText,
                         d.flags & Red ? QColor(255, 0, 0) : QColor(128, 0, 0));
            w->setPalette(pal);
        }
        if (d.flags & Bold)
            w->setFont(dialogFont(true));
        if (d.flags & Hidden)
            w->setVisible(false);
    }
    auto* winLose = control<QComboBox>("Combo2");
    auto* narrow = new NarrowDropDownStyle(twipsToPixels(180));
    narrow->setParent(winLose);
    winLose->setStyle(narrow);

    // The panels lie over the grid.
    for (QWidget* panel : panels)
        panel->raise();

    // The night options are a group of their own. Left to find their group among their siblings,
    // they would count the hidden session options inside Frame1 as members too, and a click on the
    // night already selected would then clear it, leaving no night selected.
    auto* nights = new QButtonGroup(this);
    for (const LeagueNight& n : kNights) {
        auto* option = control<QRadioButton>(nightOptionName(n.id));
        nights->addButton(option);
        const NightId id = n.id;
        connect(option, &QRadioButton::clicked, this, [this, id] { nightClicked(id); });
    }
    connect(grid_, &DataGrid::cellClicked, this,
            [this](int row, int column) { reportFailure(gridClick(row, column)); });
    connect(grid_, &DataGrid::cellDoubleClicked, this,
            [this] { reportFailure(gridDoubleClick()); });
    connect(control<QPushButton>("Command1"), &QPushButton::clicked, this,
            &frmQuillmoor::playerStats);
    connect(control<QPushButton>("cmdPoints"), &QPushButton::clicked, this,
            &frmQuillmoor::playerPoints);
    connect(control<QPushButton>("Command2"), &QPushButton::clicked, this,
            &frmQuillmoor::copyClick);
    connect(control<QPushButton>("cmdPrev"), &QPushButton::clicked, this,
            &frmQuillmoor::cmdPrevClick);
    connect(control<QPushButton>("cmdNext"), &QPushButton::clicked, this,
            &frmQuillmoor::cmdNextClick);
}

void frmQuillmoor::bindFields() {
    bindings_ = new FieldBindings(this);
    const std::pair<const char*, const char*> weekly[] = {{"Text1", "Week"},
                                                          {"Text2", "Opponent"},
                                                          {"Text3", "Score"},
                                                          {"Text11", "Week"},
                                                          {"Label6", "Score"}};
    for (const auto& [field, column] : weekly)
        bindings_->bind(control(field), data1_, QLatin1String(column));
    const std::pair<const char*, const char*> games[] = {
        {"Text4", "Match"},    {"Text5", "Player"},   {"Text6", "Rating"}, {"Text7", "Opponent"},
        {"Text8", "OPRating"}, {"Text9", "Race"},     {"Text10", "Score"}, {"Combo2", "WinLose"},
        {"Text12", "Week"},    {"Text13", "WinLose"}, {"Text19", "Score"}};
    for (const auto& [field, column] : games)
        bindings_->bind(control(field), data2_, QLatin1String(column));
    bindings_->bind(control("Text14"), data3_, QStringLiteral("Players"));
}

QLabel* frmQuillmoor::label(const char* name) const {
    return control<QLabel>(name);
}
QLineEdit* frmQuillmoor::text(const char* name) const {
    return control<QLineEdit>(name);
}

bool frmQuillmoor::writePendingEdits() {
    return writePendingEdits(QStringLiteral("Close anyway and lose the edit?"));
}

bool frmQuillmoor::writePendingEdits(const QString& goOnQuestion) {
    for (BoundSource* source : {data1_, data2_, data3_}) {
        if (!source->hasPendingEdit())
            continue;
        const Status s = source->writePending();
        if (s)
            continue;
        const Answer a = prompts().message(
            {QStringLiteral("An edit could not be saved:\n%1\n\n%2").arg(s.error(), goOnQuestion),
             QStringLiteral("Tallowby"), Buttons::YesNo, Icon::Critical, DefaultButton::Second});
        if (a != Answer::Yes)
            return false;
        source->cancelPending();
    }
    return true;
}

void frmQuillmoor::reportFailure(const Status& status) {
    if (status.ok() || status.error().isEmpty())
        return;
    prompts().message({status.error(), QStringLiteral("Tallowby"), Buttons::Ok, Icon::Critical});
}

void frmQuillmoor::changeSession() {
    Application::instance().showSelectSession();
}

void frmQuillmoor::exitProgram() {
    if (!writePendingEdits())
        return;
    Engine::instance().closeAllEngineObjects();
    Application::instance().quit();
}

void frmQuillmoor::closeEvent(QCloseEvent* event) {
    if (Application::instance().inUse()) {
        // A report still prints from the window: it closes when the report has ended.
        event->ignore();
        Application::instance().whenIdle([window = QPointer<frmQuillmoor>(this)] {
            if (window)
                window->close();
        });
        return;
    }
    if (!writePendingEdits()) {
        event->ignore();
        return;
    }
    event->accept();
    data1_->close();
    data2_->close();
    data3_->close();
    Application::instance().quit();
}

} // namespace tallowby
