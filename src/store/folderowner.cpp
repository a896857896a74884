#include "store/folderowner.h"

DataFolderOwner::DataFolderOwner(const QString &folder)
    : m_lock((folder.isEmpty() ? QStringLiteral(".") : folder) + QLatin1Char('/') + kFileName)
{
    // Only a holder that is no longer running is stale: a long day at the counter is not.
    m_lock.setStaleLockTime(0);
}

bool DataFolderOwner::acquire()
{
    if (m_lock.isLocked() || m_lock.tryLock(0))
        return true;
    // A folder where no lock can be written is not refused: its record files cannot be written
    // either, and the program says so where it tries.
    return m_lock.error() != QLockFile::LockFailedError;
}

QString DataFolderOwner::holder() const
{
    qint64 pid = 0;
    QString host;
    QString app;
    return m_lock.getLockInfo(&pid, &host, &app) ? app : QString();
}
