/*
 * Records each open request and answers it at once through the callback, with success unless the
 * test has set a failure text.
 */
#include "support/recordingopener.h"

namespace tallowby::test {

RecordingOpener::RecordingOpener() {
    setDocumentOpener(this);
}

RecordingOpener::~RecordingOpener() {
    setDocumentOpener(nullptr);
}

void RecordingOpener::open(WId, const QString& path, const QString& workingDirectory, Done done) {
    requests.append({path, workingDirectory});
    done(failure.isEmpty() ? Status() : Status::failure(failure));
}

} // namespace tallowby::test
