// Whether a night's records in a session file may have changed since the overview last read them.
#pragma once

#include "catalogue/catalogue.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <utility>

namespace tallowby {

class SessionStore;

namespace season {

// The window's store of the file knows of every change: its own writes by its signals, and
// another connection's (Match Night, Clear, another program) by the file's mark, which moves with
// every commit made elsewhere. Without an open store nothing tells, nor once another file has
// taken the file's name, so every question is answered yes.
class NightChanges : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Whether the night's records may differ from those read after the last call; ask before
    // reading them, so that a change made while they are read is told the next time.
    // store: the session's open store of the file, or none.
    bool changedSinceLastAsked(SessionStore* store, const QString& path, NightId night);
    // What was read could not be used: the next question is answered yes.
    void forget() { changed_ = true; }

private:
    void watch(SessionStore* store);

    QPointer<SessionStore> store_;
    QString path_;
    std::optional<NightId> night_;
    std::optional<std::pair<int, qint64>> mark_;
    bool changed_ = true;
};

} // namespace season
} // namespace tallowby
