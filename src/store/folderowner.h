#pragma once
// The one process that writes a data folder's record files: the program while it runs, or the
// headless phone server. Each holds a lock file in the folder for as long as it runs, and the
// other refuses to start on a folder that is held, so the files never get a second writer.
#include <QLockFile>
#include <QString>

class DataFolderOwner
{
  public:
    static inline const QString kFileName = QStringLiteral("Soranowa.lock");

    explicit DataFolderOwner(const QString &folder);
    // True when this process now holds the folder; false when another running process holds it
    // (a lock left by a process that has ended is taken over).
    bool acquire();
    // The program name of the holder after a refused acquire ("SoranowaApp", "soranowa-admin").
    QString holder() const;

  private:
    QLockFile m_lock;
};
