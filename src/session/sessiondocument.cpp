/*
 * Holds the session file's store, opening it when first asked, and keeps up to kKeptSteps steps
 * the store reports written, with done_ counting those currently applied. A written step discards
 * any steps that could be redone, and the store's closing forgets them all. Undo and Redo replay a
 * step through the store and move done_ only when the store succeeds.
 */
#include "session/sessiondocument.h"

#include "data/sessionstore.h"

namespace tallowby {

SessionDocument::SessionDocument(QString filePath, std::shared_ptr<SessionStore> store,
                                 QObject* parent)
    : QObject(parent), filePath_(std::move(filePath)) {
    // A store for another path, or a closed one, is dropped and the file is opened on first
    // request instead.
    if (store && store->isOpen() && store->path() == filePath_)
        adopt(std::move(store));
}

SessionDocument::~SessionDocument() = default;

SessionStore* SessionDocument::openedStore() const {
    return store_ && store_->isOpen() ? store_.get() : nullptr;
}

std::shared_ptr<SessionStore> SessionDocument::sharedStore(Status* status) {
    *status = {};
    if (store_ && store_->isOpen())
        return store_;
    if (store_) {
        // The file was closed under the session (a backup, a restore, the end): what was written
        // to it before is no longer something to take back.
        store_->disconnect(this);
        store_.reset();
        forgetSteps();
    }
    if (filePath_.isEmpty()) {
        *status = Status::failure(QStringLiteral("No session file is chosen."));
        return nullptr;
    }
    std::shared_ptr<SessionStore> opened = Engine::instance().openStore(filePath_, status);
    if (!opened)
        return nullptr;
    adopt(std::move(opened));
    return store_;
}

void SessionDocument::adopt(std::shared_ptr<SessionStore> store) {
    store_ = std::move(store);
    connect(store_.get(), &SessionStore::stepWritten, this, &SessionDocument::onStepWritten);
    connect(store_.get(), &SessionStore::closed, this, &SessionDocument::forgetSteps);
}

void SessionDocument::onStepWritten(const ChangeStep& step) {
    // A new write after an Undo discards the steps Redo could make: with 5 steps and done_ 3, a
    // new step leaves 4 steps and done_ 4.
    steps_.resize(done_);
    steps_.push_back(step);
    // At the 101st step the oldest goes, and done_ stays 100.
    if (steps_.size() > kKeptSteps)
        steps_.erase(steps_.begin());
    done_ = steps_.size();
    emit stepsChanged();
}

Status SessionDocument::undo() {
    return replay(true);
}

Status SessionDocument::redo() {
    return replay(false);
}

Status SessionDocument::replay(bool back) {
    const auto nothing = [back] {
        return Status::failure(back ? QStringLiteral("There is nothing to undo.")
                                    : QStringLiteral("There is nothing to redo."));
    };
    // Checked before store() so nothing is opened when there is nothing to replay.
    if (back ? !canUndo() : !canRedo())
        return nothing();
    Status s;
    SessionStore* store = this->store(&s);
    if (!store)
        return s;
    // The file may have been closed meanwhile, and its steps gone with it.
    if (back ? !canUndo() : !canRedo())
        return nothing();
    // Undo takes back the last applied step, Redo makes the first unapplied one; on failure done_
    // stays put.
    if (s = back ? store->undo(steps_[done_ - 1]) : store->redo(steps_[done_]); !s)
        return s;
    back ? --done_ : ++done_;
    emit stepsChanged();
    emit recordsReplayed();
    return {};
}

void SessionDocument::forgetSteps() {
    if (steps_.empty())
        return;
    steps_.clear();
    done_ = 0;
    emit stepsChanged();
}

} // namespace tallowby
