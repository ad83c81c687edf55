// A document opener that records what a window asks the platform to open, instead of starting
// a program, and answers with a failure when the test gives one.
#pragma once

#include "platform/documentopener.h"

#include <QList>

namespace tallowby::test {

struct OpenRequest {
    QString path;
    QString workingDirectory;
};

class RecordingOpener : public DocumentOpener {
public:
    RecordingOpener();           // installs itself
    ~RecordingOpener() override; // restores the platform's opener
    void open(WId owner, const QString& path, const QString& workingDirectory, Done done) override;

    QList<OpenRequest> requests;
    QString failure; // empty: the document opens
};

} // namespace tallowby::test
