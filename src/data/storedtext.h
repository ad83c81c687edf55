// Text of a session file that keeps every byte, also bytes that are not UTF-8, so that what was
// read can be found and written back exactly as it is stored.
#pragma once

#include <QByteArray>
#include <QString>

namespace tallowby {

// Decodes UTF-8; each byte that is no part of a valid UTF-8 sequence becomes the unpaired code
// unit U+DC80 + (byte - 0x80), which no typed text holds and which the window draws as the
// replacement mark.
QString textFromStored(const char* bytes, qsizetype size);

// The bytes textFromStored() read the text from; typed text gives its UTF-8.
QByteArray storedFromText(const QString& text);

} // namespace tallowby
