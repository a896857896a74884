#pragma once
// Qt's own texts (file and printer dialogs, the standard buttons, the context menus of text
// fields, the child-window area's buttons) in Japanese, whatever locale the session runs in: the
// program's own texts are all Japanese, and a box half in English confuses the staff.
#include <QString>

class QCoreApplication;

// The folder Qt's translations are installed in.
QString QtTranslationsFolder();
// Loads Qt's Japanese catalogues from `folder` into the application; returns how many loaded
// (none when the package with them is missing: Qt then speaks English, nothing else changes).
int InstallQtTranslations(const QString &folder = QtTranslationsFolder());
