// The main window's controls, made from the design table.
#include "mainwindow/controltable.h"
#include "mainwindow/datagrid.h"
#include "mainwindow/frmquillmoor.h"
#include "mainwindow/optionnames.h"
#include "widgets/designfont.h"
#include "widgets/linecontrol.h"
#include "widgets/twips.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

namespace tallowby {

namespace {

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

QFont dialogFont(bool bold) {
    QFont f = designFont();
    f.setBold(bold);
    return f;
}

} // namespace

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
    QHash<QByteArray, QWidget*> frames; // the panels' frames, which the rows after them lie in
    for (const ControlDesign& d : mainWindowDesign()) {
        QWidget* parent = d.parent ? frames.value(d.parent) : client;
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
            frames.insert(d.name, frame);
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
        d.slot->put(face_, w);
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
    QComboBox* winLose = face_.Combo2;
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
        QRadioButton* option = nightOption(face_, n.id);
        nights->addButton(option);
        const NightId id = n.id;
        connect(option, &QRadioButton::clicked, this, [this, id] { nightClicked(id); });
    }
    connect(grid_, &DataGrid::cellClicked, this,
            [this](int row, int column) { reportFailure(gridClick(row, column)); });
    connect(grid_, &DataGrid::cellDoubleClicked, this,
            [this] { reportFailure(gridDoubleClick()); });
}

} // namespace tallowby
