#include "platform/registry.h"

#include "platform/prompts.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace tallowby::Registry {

namespace {
constexpr int kBufferLength = 255;
}

KeyHandle RootKeyHandle(const QString& rootName) {
    static const std::array<std::pair<const char*, KeyHandle>, 7> roots{{
        {"HKEY_CLASSES_ROOT", rootkey::ClassesRoot},
        {"HKEY_CURRENT_USER", rootkey::CurrentUser},
        {"HKEY_LOCAL_MACHINE", rootkey::LocalMachine},
        {"HKEY_USERS", rootkey::Users},
        {"HKEY_PERFORMANCE_DATA", rootkey::PerformanceData},
        {"HKEY_CURRENT_CONFIG", rootkey::CurrentConfig},
        {"HKEY_DYN_DATA", rootkey::DynData},
    }};
    for (const auto& [name, handle] : roots) {
        if (rootName == QLatin1String(name))
            return handle;
    }
    return 0;
}

KeyPath SplitKeyPath(const QString& keyPath) {
    const qsizetype separator = keyPath.indexOf(QLatin1Char('\\'));
    if (keyPath.endsWith(QLatin1Char('\\')) || !keyPath.startsWith(QLatin1String("HKEY_"))) {
        prompts().message({QStringLiteral("Incorrect Format:\n\n") + keyPath, QString(),
                           Buttons::Ok, Icon::None});
        return {};
    }
    if (separator >= 0)
        return {RootKeyHandle(keyPath.left(separator)), keyPath.mid(separator + 1)};
    return {RootKeyHandle(keyPath), QString()};
}

QString GetStringValue(const QString& keyPath, const QString& valueName) {
    const KeyPath path = SplitKeyPath(keyPath);
    if (!path.root)
        return QString();

    const std::optional<QByteArray> value =
        settingsStore().stringValue(path.root, path.subKey, valueName);
    // The value is read into a buffer of blanks, behind it the terminating zero; a value that
    // does not fit with its zero is not read.
    if (!value || value->size() + 1 > kBufferLength)
        return QStringLiteral("Error");
    QByteArray buffer(kBufferLength, ' ');
    std::copy_n(value->constData(), value->size() + 1, buffer.begin());

    // The stored string sits at the start of the blank buffer with its terminating zero behind
    // it, so blanks at the end of the value survive the trim and the zero is the last character.
    qsizetype begin = 0;
    qsizetype end = buffer.size();
    while (begin < end && buffer[begin] == ' ')
        ++begin;
    while (end > begin && buffer[end - 1] == ' ')
        --end;
    if (begin == end)
        return QString();
    return QString::fromLocal8Bit(buffer.mid(begin, end - begin - 1));
}

} // namespace tallowby::Registry
