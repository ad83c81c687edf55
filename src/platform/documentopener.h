// The seam to the platform's service that opens a document with the program associated with it.
#pragma once

#include "data/status.h"

#include <QString>
#include <QtGui/qwindowdefs.h>

#include <functional>

namespace tallowby {

class DocumentOpener {
public:
    using Done = std::function<void(const Status&)>;

    virtual ~DocumentOpener() = default;
    // Hands the document to the associated program, started in workingDirectory, and calls done
    // once, without blocking the caller, when the platform has answered: a failure names the
    // document and says why it could not be opened.
    virtual void open(WId owner, const QString& path, const QString& workingDirectory,
                      Done done) = 0;
};

// The opener every window uses; tests put a recording one in place.
DocumentOpener& documentOpener();
void setDocumentOpener(DocumentOpener* opener); // nullptr restores the platform's

} // namespace tallowby
