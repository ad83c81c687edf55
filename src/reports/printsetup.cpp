/*
 * Keeps the PrintSetup a test may put in place, names the files that later copies print to, and
 * runs one document per copy, stopping at the first one that fails.
 */
#include "reports/printsetup.h"

#include "platform/prompts.h"

#include <QFileInfo>

namespace tallowby {

namespace {
PrintSetup* g_override = nullptr;
} // namespace

PrintSetup* printSetupOverride() {
    return g_override;
}

void setPrintSetup(PrintSetup* setup) {
    g_override = setup;
}

QString numberedCopyPath(const QString& path, int copy) {
    if (copy <= 1 || path.isEmpty())
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // For example, "a.tar.gz" as copy 2 becomes "a.tar-2.gz", and "notes" becomes "notes-2".
    QString name = info.completeBaseName() + QLatin1Char('-') + QString::number(copy);
    if (!suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    // The directory part stays exactly as given.
    return path.left(path.size() - info.fileName().size()) + name;
}

void printCopies(PrintSetup& setup, const QString& documentName,
                 const std::function<void(PrintSurface&)>& draw, const QString& dialogTitle) {
    const std::optional<int> copies = setup.showPrinter();
    if (!copies)
        return;
    // A copy count of 0 or less prints nothing.
    for (int copy = 1; copy <= *copies; ++copy) {
        std::unique_ptr<PrintSurface> surface = setup.beginDocument(copy, documentName);
        draw(*surface);
        surface->endDoc();
        // The outcome is checked only after endDoc, because ending the document is what hands it
        // on; copies already done are kept.
        if (!surface->outcome()) {
            prompts().message(
                {surface->outcome().error(), dialogTitle, Buttons::Ok, Icon::Critical});
            return;
        }
    }
}

} // namespace tallowby
