/*
 * A modal dialog that edits a working copy of the backup folder and file name, loaded from the
 * backup settings. Typing, browsing and resetting to defaults change only that copy, and showPlace
 * redraws both fields from it. The saving flag picks a save or an open file dialog, so the same
 * dialog serves both directions. Callers extend it with addActionButton, which adds to the frame's
 * button column, and addFrame, which adds above the Close row.
 */
#include "backup/ui/backupplace.h"

#include "backup/backupflow.h"
#include "platform/datafolder.h"
#include "platform/prompt.h"
#include "platform/ui/widgetnaming.h"
#include "store/settingfiles.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const QString kFilter = QStringLiteral("ソラノワﾃﾞｰﾀﾊﾞｯｸｱｯﾌﾟﾌｧｲﾙ (*.snb);;すべてのﾌｧｲﾙ (*.*)");
}

BackupPlaceDialog::BackupPlaceDialog(const QString &frameTitle, const QString &browseTitle, bool saving,
                                     QWidget *parent)
    : QDialog(parent), m_browseTitle(browseTitle), m_saving(saving)
{
    setModal(true);
    SettingTables tables;
    LoadBackupSettings(tables); // fills in the defaults for an empty folder or name
    // From here on, every edit changes m_place only; the loaded tables are not touched again.
    m_place = tables.Backup;

    fraLocal = named(new QGroupBox(frameTitle, this), "fraLocal");
    lblFolder = named(new QLabel(fraLocal), "lblFolder");
    lblFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Shown like a field, on one line beside its caption: a path has no blanks to wrap at.
    lblFolder->setFrameShape(QFrame::StyledPanel);
    lblFolder->setMinimumWidth(320);
    txtFileName = named(new QLineEdit(fraLocal), "txtFileName");
    cmdBrowse = named(new QPushButton(QStringLiteral("参照(&R)..."), fraLocal), "cmdBrowse");
    cmdDefault = named(new QPushButton(QStringLiteral("最初の設定(&D)"), fraLocal), "cmdDefault");
    cmdClose = named(new QPushButton(QStringLiteral("閉じる"), this), "cmdClose");

    auto *grid = new QGridLayout;
    grid->addWidget(caption(QStringLiteral("場所："), lblFolder, fraLocal), 0, 0);
    grid->addWidget(lblFolder, 0, 1);
    grid->addWidget(caption(QStringLiteral("ﾌｧｲﾙ名："), txtFileName, fraLocal), 1, 0);
    grid->addWidget(txtFileName, 1, 1);
    grid->setColumnStretch(1, 1);
    m_frameButtons = new QVBoxLayout;
    m_frameButtons->addWidget(cmdBrowse);
    m_frameButtons->addWidget(cmdDefault);
    m_frameButtons->addStretch(1);
    auto *inFrame = new QHBoxLayout(fraLocal);
    inFrame->addLayout(grid, 1);
    inFrame->addLayout(m_frameButtons);

    auto *foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(cmdClose);
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(fraLocal);
    m_layout->addLayout(foot);

    showPlace();
    // This pins the folder label to the line edit's hinted height, so the panel-framed label and
    // the file name field form rows of the same height.
    lblFolder->setFixedHeight(txtFileName->sizeHint().height());
    // textEdited fires only for the user's typing, not for setText in showPlace. Refreshing the
    // field therefore never writes back into m_place.
    connect(txtFileName, &QLineEdit::textEdited, this, [this](const QString &text) { m_place.BackupFileName = text; });
    connect(cmdBrowse, &QPushButton::clicked, this, &BackupPlaceDialog::browse);
    connect(cmdDefault, &QPushButton::clicked, this, [this] {
        // Only the working copy is reset. showPlace then shows the restored folder and name.
        ResetBackupSettings(m_place);
        showPlace();
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void BackupPlaceDialog::addActionButton(QPushButton *button)
{
    // Each new button is inserted at index 2, right after Browse and Defaults and before the
    // stretch. A button added later therefore appears above one added earlier.
    m_frameButtons->insertWidget(2, button);
}

void BackupPlaceDialog::addFrame(QWidget *frame)
{
    // The last layout item is the footer row holding Close. Each added frame lands just above it
    // and below any frames added before.
    m_layout->insertWidget(m_layout->count() - 1, frame);
}

void BackupPlaceDialog::showPlace()
{
    lblFolder->setText(m_place.BackupFolder);
    lblFolder->setToolTip(m_place.BackupFolder);
    txtFileName->setText(m_place.BackupFileName);
}

void BackupPlaceDialog::browse()
{
    // The file dialog opens at the path currently held in the working copy, not at the saved
    // settings.
    const QString start = BackupArchivePath(m_place);
    // The backup asks its own question before it replaces an archive: the file dialog must not
    // ask first.
    QString chosen = m_saving ? Prompt().saveFileName(m_browseTitle, start, kFilter, SaveOverwrite::CallerAsks)
                              : Prompt().openFileName(m_browseTitle, start, kFilter);
    // This runs whether or not the user picked a file.
    EnterDataFolder();
    if (chosen.isEmpty())
        return;
    // Only when saving, a name with no extension gets ".snb": "monday" becomes "monday.snb", while
    // "a.bak" keeps its suffix.
    if (m_saving && QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".snb");
    const QFileInfo info(chosen);
    // The chosen path is split back into folder and name. For example, "/home/u/b.snb" gives
    // "/home/u" and "b.snb".
    m_place.BackupFolder = info.absolutePath();
    m_place.BackupFileName = info.fileName();
    showPlace();
}
