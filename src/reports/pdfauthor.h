// Puts an author into a finished PDF's document information, which Qt's PDF engine leaves out.
#pragma once

#include <QByteArray>
#include <QString>

namespace tallowby {

// The document with its information dictionary given an /Author entry, as an update appended to
// the unchanged bytes (the way PDF editors amend a file). A document whose layout is not
// understood, or that names an author already, is returned as it was; so is any document when
// the author is empty.
QByteArray withPdfAuthor(const QByteArray& pdf, const QString& author);

} // namespace tallowby
