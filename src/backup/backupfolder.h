#pragma once
// What the backup needs to know about a folder before it writes there: how much room its disk
// has, and whether it can be reached at all (a memory stick that is not plugged in must not
// turn into a folder on the machine's own disk).
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Bytes an ordinary writer may still put on the disk that holds `folder`, asked of the folder
// itself (no mount table needed). 0 when the folder is not there; nullopt when the file system
// does not tell.
std::optional<qint64> FolderFreeBytes(const QString &folder);
// Replaces the measurement (nullptr goes back to the real one), for systems tests cannot make.
using FreeSpaceProbe = std::function<std::optional<qint64>(const QString &folder)>;
void SetFreeSpaceProbe(FreeSpaceProbe probe);

// Whether the folder can be reached. With `create` (a folder to write to), the folder must also
// be writable and, under one of the removable-media folders, on a device mounted there; a
// missing last folder is then created when its parent is on a mounted, writable device.
bool DriveReady(const QString &folder, bool create);
// The name shown when the folder cannot be reached.
QString DriveName(const QString &folder);

// Where the desktop mounts memory sticks and discs: "/media", "/run/media" and "/mnt".
QStringList RemovableMediaRoots();
// Replaces those folders (an empty list goes back to the usual ones).
void SetRemovableMediaRoots(const QStringList &roots);
