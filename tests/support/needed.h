// Skipping a test for want of something the project's own scripts install (the print server, a
// tool of a Debian package) hides a broken set-up: under CI such a test fails instead.
#pragma once

#include <QString>
#include <QtGlobal>
#include <QtTest>

namespace tallowby::test {

inline bool underCi() {
    return !qEnvironmentVariable("CI").isEmpty();
}

} // namespace tallowby::test

// Returns from the test function: a failure under CI, a skip elsewhere.
#define SKIP_OR_FAIL_UNDER_CI(why)                                                                 \
    do {                                                                                           \
        const QString whyText_ = (why);                                                            \
        if (::tallowby::test::underCi())                                                           \
            QFAIL(qPrintable(QStringLiteral("Needed under CI: ") + whyText_));                     \
        QSKIP(qPrintable(whyText_));                                                               \
    } while (false)
