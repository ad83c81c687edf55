/*
 * Drives text fields with synthetic key events. A shared helper finds the line edit behind a field
 * and empties it. Typing then sends the text grapheme by grapheme as key-event text, while pasting
 * sets the clipboard and presses Ctrl+V.
 */
#include "support/keyboard.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextBoundaryFinder>

namespace tallowby::test {

namespace {

// Accepts a line edit or an editable combo box's line edit; anything else stops the run.
// Select-all then Delete clears the old text through the same key path a user takes.
QLineEdit* emptied(QWidget* field) {
    auto* line = qobject_cast<QLineEdit*>(field);
    if (!line) {
        auto* combo = qobject_cast<QComboBox*>(field);
        line = combo ? combo->lineEdit() : nullptr;
    }
    if (!line)
        qFatal("%s takes no typing", qPrintable(field->objectName()));
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    return line;
}

} // namespace

void typeInto(QWidget* field, const QString& text) {
    QLineEdit* line = emptied(field);
    QStringList characters;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // Each boundary closes one grapheme: "e" with a combining accent then "x" gives boundaries 2
    // and 3, so the pieces are "é" and "x".
    while (graphemes.toNextBoundary() >= 0) {
        characters << text.mid(start, graphemes.position() - start);
        start = graphemes.position();
    }
    // Above 300 graphemes each event carries 100, so 301 graphemes take four events, the last
    // holding one.
    const qsizetype piece = characters.size() > 300 ? 100 : 1;
    for (qsizetype i = 0; i < characters.size(); i += piece) {
        QTest::sendKeyEvent(QTest::KeyAction::Click, line, Qt::Key_unknown,
                            characters.mid(i, piece).join(QString()), {});
    }
}

void pasteInto(QWidget* field, const QString& text) {
    QLineEdit* line = emptied(field);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
}

} // namespace tallowby::test
