#include "mainwindow/readernames.h"

#include "mainwindow/controltable.h"
#include "mainwindow/frmquillmoor.h"
#include "widgets/accessiblefactory.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tallowby {

namespace {

// A field and the caption it shows beside it, or the name it reads where it has no caption of
// its own on screen or shares its caption with another field of the panel.
struct FieldName {
    const FaceSlot* field;
    QLabel* WindowFace::*caption; // the label beside it; nullptr when none
    const char* name;             // read instead of the caption's text; nullptr to read the caption
};

const FieldName kFields[] = {
    {&faceSlot<&WindowFace::Text1>, &WindowFace::Label1, nullptr},
    {&faceSlot<&WindowFace::Text2>, &WindowFace::Label2, nullptr},
    {&faceSlot<&WindowFace::Text3>, &WindowFace::Label3, nullptr},
    {&faceSlot<&WindowFace::Text4>, &WindowFace::Label7, nullptr},
    {&faceSlot<&WindowFace::Text5>, &WindowFace::Label8, nullptr},
    {&faceSlot<&WindowFace::Text6>, &WindowFace::Label9, nullptr},
    {&faceSlot<&WindowFace::Text7>, &WindowFace::Label10, nullptr},
    {&faceSlot<&WindowFace::Text8>, &WindowFace::Label11, "Op Rating"},
    {&faceSlot<&WindowFace::Text9>, &WindowFace::Label12, nullptr},
    {&faceSlot<&WindowFace::Text10>, &WindowFace::Label13, nullptr},
    {&faceSlot<&WindowFace::Combo2>, &WindowFace::Label14, nullptr},
    {&faceSlot<&WindowFace::Text12>, &WindowFace::Label15, nullptr},
    {&faceSlot<&WindowFace::Text14>, nullptr, "Players"},
    {&faceSlot<&WindowFace::Combo1>, &WindowFace::Label34, nullptr},
    {&faceSlot<&WindowFace::cmdPrev>, nullptr, "Previous"},
    {&faceSlot<&WindowFace::cmdNext>, nullptr, "Next"},
    {&faceSlot<&WindowFace::MSFlexGrid1>, nullptr, "Results"},
};

// Each figure with the caption it is read with.
const std::pair<QLabel * WindowFace::*, QLabel * WindowFace::*> kFigures[] = {
    {&WindowFace::Label5, &WindowFace::Label4},   {&WindowFace::Label29, &WindowFace::Label22},
    {&WindowFace::Label23, &WindowFace::Label16}, {&WindowFace::Label24, &WindowFace::Label17},
    {&WindowFace::Label25, &WindowFace::Label18}, {&WindowFace::Label26, &WindowFace::Label19},
    {&WindowFace::Label27, &WindowFace::Label20}, {&WindowFace::Label28, &WindowFace::Label21},
    {&WindowFace::Label33, &WindowFace::Label32}, {&WindowFace::Label31, &WindowFace::Label30},
};

} // namespace

void nameFieldsAndFigures(frmQuillmoor& window) {
    installAccessibleFactory();
    for (const FieldName& f : kFields) {
        QWidget* field = f.field->get(window.face());
        QLabel* caption = f.caption ? window.face().*f.caption : nullptr;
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
        QLabel* value = window.face().*figure;
        (window.face().*caption)->setBuddy(value);
        readAnew(value);
        // A figure is read, not typed: the focus shows as a highlight, not as a text caret. A click
        // leaves the focus where it was, as on any label.
        value->setFocusPolicy(Qt::TabFocus);
        value->setStyleSheet(QStringLiteral("QLabel:focus { background-color: palette(highlight); "
                                            "color: palette(highlighted-text); }"));
    }
}

} // namespace tallowby
