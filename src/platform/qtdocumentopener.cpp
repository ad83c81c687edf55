// Opens a document with its associated program: the shell on Windows, `open` on macOS and
// xdg-open on the free desktops.
#include "platform/documentopener.h"

#include <QDir>
#include <QProcess>

#if defined(Q_OS_WIN)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>
#endif

namespace tallowby {

namespace {

class PlatformDocumentOpener : public DocumentOpener {
public:
    Status open(WId owner, const QString& path, const QString& workingDirectory) override {
#if defined(Q_OS_WIN)
        // The shell's answer is not examined: a missing association is the shell's to report.
        ShellExecuteW(reinterpret_cast<HWND>(owner), L"open",
                      reinterpret_cast<LPCWSTR>(path.utf16()), L"",
                      reinterpret_cast<LPCWSTR>(workingDirectory.utf16()), SW_SHOWNORMAL);
        return {};
#else
        Q_UNUSED(owner);
#if defined(Q_OS_MACOS)
        const QString launcher = QStringLiteral("open");
#else
        const QString launcher = QStringLiteral("xdg-open");
#endif
        if (!QProcess::startDetached(launcher, {path}, workingDirectory))
            return Status::failure(
                QStringLiteral("\"%1\" could not be opened: the program \"%2\", which opens "
                               "documents with their associated programs, could not be started.")
                    .arg(QDir::toNativeSeparators(path), launcher));
        return {};
#endif
    }
};

DocumentOpener* g_override = nullptr;

} // namespace

DocumentOpener& documentOpener() {
    static PlatformDocumentOpener platform;
    return g_override ? *g_override : platform;
}

void setDocumentOpener(DocumentOpener* opener) {
    g_override = opener;
}

} // namespace tallowby
