// Typing and pasting as the user does, for any text.
#pragma once

#include <QString>

class QWidget;

namespace tallowby::test {

// Empties a text field (or the text of an editable drop-down list) and types the text into it.
// Each key event carries one whole character (an emoji, a letter with its combining accents), as
// an input method delivers it; QTest::keyClicks cannot send text outside Latin-1. A long text
// comes in pieces of 100 characters, as an input method commits a phrase, so that typing it stays
// quick. A line break cannot be typed into a one-line field: it is dropped, as the keyboard's.
void typeInto(QWidget* field, const QString& text);

// Empties the field and pastes the text into it with Ctrl+V.
void pasteInto(QWidget* field, const QString& text);

} // namespace tallowby::test
