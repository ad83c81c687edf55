#include "mainwindow/readernames.h"

#include "mainwindow/frmquillmoor.h"
#include "widgets/accessiblefactory.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace tallowby {

namespace {

// A field and the caption it shows beside it, or the name it reads where it has no caption of
// its own on screen or shares its caption with another field of the panel.
struct FieldName {
    const char* field;
    const char* caption; // the label beside it; nullptr when none
    const char* name;    // read instead of the caption's text; nullptr to read the caption
};

const FieldName kFields[] = {
    {"Text1", "Label1", nullptr},        {"Text2", "Label2", nullptr},
    {"Text3", "Label3", nullptr},        {"Text4", "Label7", nullptr},
    {"Text5", "Label8", nullptr},        {"Text6", "Label9", nullptr},
    {"Text7", "Label10", nullptr},       {"Text8", "Label11", "Op Rating"},
    {"Text9", "Label12", nullptr},       {"Text10", "Label13", nullptr},
    {"Combo2", "Label14", nullptr},      {"Text12", "Label15", nullptr},
    {"Text14", nullptr, "Players"},      {"Combo1", "Label34", nullptr},
    {"cmdPrev", nullptr, "Previous"},    {"cmdNext", nullptr, "Next"},
    {"MSFlexGrid1", nullptr, "Results"},
};

// Each figure with the caption it is read with.
const std::pair<const char*, const char*> kFigures[] = {
    {"Label5", "Label4"},   {"Label29", "Label22"}, {"Label23", "Label16"}, {"Label24", "Label17"},
    {"Label25", "Label18"}, {"Label26", "Label19"}, {"Label27", "Label20"}, {"Label28", "Label21"},
    {"Label33", "Label32"}, {"Label31", "Label30"},
};

} // namespace

void nameFieldsAndFigures(frmQuillmoor& window) {
    installAccessibleFactory();
    for (const FieldName& f : kFields) {
        QWidget* field = window.findChild<QWidget*>(QLatin1String(f.field));
        QLabel* caption = f.caption ? window.findChild<QLabel*>(QLatin1String(f.caption)) : nullptr;
        if (caption)
            caption->setBuddy(field);
        const QString name = f.name ? QString::fromLatin1(f.name) : caption->text();
        field->setAccessibleName(name);
        // The text part of a drop-down list is the list to the user.
        if (auto* combo = qobject_cast<QComboBox*>(field)) {
            combo->lineEdit()->setAccessibleName(name);
            // Its reading so far, made before it had a name, reads it by its text.
            readAnew(combo);
        }
    }
    for (const auto& [figure, caption] : kFigures) {
        QLabel* value = window.findChild<QLabel*>(QLatin1String(figure));
        window.findChild<QLabel*>(QLatin1String(caption))->setBuddy(value);
        readAnew(value);
        // A figure is read, not typed: the focus shows as a highlight, not as a text caret. A click
        // leaves the focus where it was, as on any label.
        value->setFocusPolicy(Qt::TabFocus);
        value->setStyleSheet(QStringLiteral("QLabel:focus { background-color: palette(highlight); "
                                            "color: palette(highlighted-text); }"));
    }
}

} // namespace tallowby
