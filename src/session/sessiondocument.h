// One open session: its file's store and the steps written to it, to be taken back and made
// again. Every window and part that works on the session reaches the file through it.
#pragma once

#include "data/changestep.h"
#include "data/status.h"

#include <QObject>

#include <memory>
#include <vector>

namespace tallowby {

class SessionStore;

class SessionDocument : public QObject {
    Q_OBJECT
public:
    // With the store that checked the file when it was chosen, or none to open one when first
    // asked for.
    explicit SessionDocument(QString filePath, std::shared_ptr<SessionStore> store = {},
                             QObject* parent = nullptr);
    ~SessionDocument() override;

    const QString& filePath() const { return filePath_; }

    // The store of the session file, opened when first asked for; nullptr, with the reason,
    // when the file cannot be opened.
    SessionStore* store(Status* status) { return sharedStore(status).get(); }
    // The store while it is open; nullptr when none was opened or it was closed since. Nothing
    // is opened for a reader that can do without it.
    SessionStore* openedStore() const;
    // The same for a part that holds on to it (a bound source of the window).
    std::shared_ptr<SessionStore> sharedStore(Status* status);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // The name of the step Undo (Redo) would take back (make again); empty when there is none.
    QString undoName() const { return canUndo() ? steps_[done_ - 1].name : QString(); }
    QString redoName() const { return canRedo() ? steps_[done_].name : QString(); }

    // A step that cannot be taken back (made again) because another program changed its records
    // since stays where it is; nothing is written then.
    Status undo();
    Status redo();

    // The steps are the open file's: they go when it is closed, backed up or restored.
    void forgetSteps();

    // How many steps are kept; the oldest go first.
    static constexpr size_t kKeptSteps = 100;

signals:
    void stepsChanged();
    // Rows were put back or written again by Undo or Redo: every view of them reads again.
    void recordsReplayed();

private:
    void adopt(std::shared_ptr<SessionStore> store);
    void onStepWritten(const ChangeStep& step);
    Status replay(bool back);

    QString filePath_;
    std::shared_ptr<SessionStore> store_;
    std::vector<ChangeStep> steps_;
    size_t done_ = 0; // steps_[0 .. done_) are in the file
};

} // namespace tallowby
