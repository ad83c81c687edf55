// The outcome of an operation that can fail, with the reason for the user.
#pragma once

#include <QString>

namespace tallowby {

class [[nodiscard]] Status {
public:
    Status() = default;
    static Status failure(QString reason) {
        Status s;
        s.ok_ = false;
        s.error_ = std::move(reason);
        return s;
    }
    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const QString& error() const { return error_; }

private:
    bool ok_ = true;
    QString error_;
};

} // namespace tallowby
