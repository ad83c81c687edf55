// The seam to the platform's service that opens a document with the program associated with it.
#pragma once

#include "data/status.h"

#include <QString>
#include <QtGui/qwindowdefs.h>

namespace tallowby {

class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // Hands the document to the associated program, started in workingDirectory. Fails only when
    // the platform's service could not be started; what the program then does is its own affair.
    virtual Status open(WId owner, const QString& path, const QString& workingDirectory) = 0;
};

// The opener every window uses; tests put a recording one in place.
DocumentOpener& documentOpener();
void setDocumentOpener(DocumentOpener* opener); // nullptr restores the platform's

} // namespace tallowby
