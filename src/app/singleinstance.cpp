/*
 * Refuses a second running copy through a lock file, by default in the user's runtime folder or
 * else the temp folder, and builds the texts shown when start is refused.
 */
#include "app/singleinstance.h"

#include <QDir>
#include <QStandardPaths>

SingleInstanceGuard::SingleInstanceGuard(const QString &lockPath)
{
    QString path = lockPath;
    if (path.isEmpty()) {
        QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (dir.isEmpty())
            dir = QDir::tempPath();
        path = dir + QStringLiteral("/soranowa.lock");
    }
    m_lock = std::make_unique<QLockFile>(path);
    // A lock left behind by a crashed instance is taken over (its process is gone).
    m_lock->setStaleLockTime(0);
}

bool SingleInstanceGuard::acquire()
{
    // A zero timeout returns at once instead of waiting for the other holder to let go.
    return m_lock->tryLock(0);
}

QString DuplicateStartText(const QString &programTitle)
{
    return QStringLiteral("すでに「") + programTitle + QStringLiteral("」は起動されています。") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("ニ重起動はできません。");
}

QString FolderHeldText(const QString &holder)
{
    // When the holder is the admin program's serve, the text asks the user to stop it first; any
    // other holder gets the plain refusal.
    if (holder == QLatin1String("soranowa-admin"))
        return QStringLiteral("データフォルダーは soranowa-admin serve が使用中です。") + QStringLiteral("\r\n\r\n") +
               QStringLiteral("serve を止めてから起動してください。");
    return QStringLiteral("データフォルダーは、ほかの場所で起動されたソラノワが使用中です。") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("ニ重起動はできません。");
}
