#include "data/fileidentity.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#else
#include <QDateTime>
#endif

namespace tallowby {

FileIdentity fileIdentity(const QString& path) {
    FileIdentity id;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return id;
    id.exists = true;
    id.device = static_cast<quint64>(st.st_dev);
    id.inode = static_cast<quint64>(st.st_ino);
#else
    // Without inode numbers the canonical path and the time the file was made stand in.
    const QFileInfo info(path);
    if (!info.exists())
        return id;
    id.exists = true;
    id.device = qHash(info.canonicalFilePath());
    id.inode = static_cast<quint64>(info.birthTime().toMSecsSinceEpoch());
#endif
    return id;
}

} // namespace tallowby
