#include "backup/backupfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace
{

FreeSpaceProbe &probe()
{
    static FreeSpaceProbe one;
    return one;
}

QStringList &mediaRoots()
{
    static QStringList roots;
    return roots;
}

std::optional<dev_t> deviceOf(const QString &path)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st.st_dev;
}

bool isUnder(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// A folder under a media root is on a stick only if some folder from the root down to it is
// where a device is mounted (its device differs from that of the root's parent); otherwise it
// lives on the machine's own disk, where only a left-over mount point or a folder made while the
// stick was out can be.
bool onUnmountedMedia(const QString &existing)
{
    for (QString root : RemovableMediaRoots()) {
        root = QDir::cleanPath(root);
        if (!isUnder(existing, root))
            continue;
        const auto base = deviceOf(QFileInfo(root).path());
        for (QString at = existing; isUnder(at, root); at = QFileInfo(at).path()) {
            const auto device = deviceOf(at);
            if (device && base && *device != *base)
                return false;
            if (at == root)
                break;
        }
        return true;
    }
    return false;
}

} // namespace

std::optional<qint64> FolderFreeBytes(const QString &folder)
{
    if (probe())
        return probe()(folder);
    struct statvfs fs {
    };
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::optional<qint64>(0) : std::nullopt;
    // Some file systems (a few network and FUSE ones) answer with no blocks at all.
    if (fs.f_blocks == 0)
        return std::nullopt;
    return static_cast<qint64>(fs.f_bavail) * static_cast<qint64>(fs.f_frsize ? fs.f_frsize : fs.f_bsize);
}

void SetFreeSpaceProbe(FreeSpaceProbe next)
{
    probe() = std::move(next);
}

QStringList RemovableMediaRoots()
{
    if (!mediaRoots().isEmpty())
        return mediaRoots();
    return {QStringLiteral("/media"), QStringLiteral("/run/media"), QStringLiteral("/mnt")};
}

void SetRemovableMediaRoots(const QStringList &roots)
{
    mediaRoots() = roots;
}

bool DriveReady(const QString &folder, bool create)
{
    if (folder.isEmpty())
        return false;
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    const QFileInfo info(path);
    // Reading what is there is harmless wherever it lies; writing must reach the device meant.
    if (info.isDir())
        return info.isReadable() && (!create || (info.isWritable() && !onUnmountedMedia(path)));
    if (!create || info.exists())
        return false;
    // Only the last folder is made, and only on a device that is there and takes writes: a
    // missing parent is a stick that is not plugged in (its mount point is gone).
    const QFileInfo parent(info.path());
    if (!parent.isDir() || !parent.isWritable() || onUnmountedMedia(parent.absoluteFilePath()))
        return false;
    return QDir().mkdir(path) && QFileInfo(path).isWritable();
}

QString DriveName(const QString &folder)
{
    QString name = QDir::cleanPath(folder);
    return name.isEmpty() ? folder : name;
}
