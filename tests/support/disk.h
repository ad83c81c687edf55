// Small disks for tests: a tmpfs of a given size that can be filled, grown or made read-only.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

namespace tallowby::test {

// A tmpfs of a given size, mounted on a temporary folder while the object lives.
class Disk {
public:
    explicit Disk(qint64 bytes) {
        if (::geteuid() != 0) {
            why_ = QStringLiteral("mounting a small disk needs root");
            return;
        }
        mounted_ = mount({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                          QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), path()});
        if (!mounted_)
            why_ = QStringLiteral("mount -t tmpfs failed");
    }
    ~Disk() {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {path()});
    }
    bool mounted() const { return mounted_; }
    const QString& why() const { return why_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    bool resize(qint64 bytes) {
        return mount({QStringLiteral("-o"), QStringLiteral("remount,size=%1").arg(bytes), path()});
    }
    bool setReadOnly(bool readOnly) {
        return mount({QStringLiteral("-o"),
                      readOnly ? QStringLiteral("remount,ro") : QStringLiteral("remount,rw"),
                      path()});
    }
    // Takes every byte that is left.
    void fill() {
        QFile filler(filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            qFatal("cannot fill %s", qPrintable(path()));
        const QByteArray block(4096, '\0');
        while (filler.write(block) == block.size()) {
        }
    }
    void makeRoom() { QFile::remove(filePath(QStringLiteral("filler"))); }

private:
    bool mount(const QStringList& args) {
        return QProcess::execute(QStringLiteral("mount"), args) == 0;
    }
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString why_;
};

} // namespace tallowby::test
