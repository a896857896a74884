/*
 * Modal window that reads a CSV file, lets the staff assign its columns to the menu fields, and
 * appends the rows to SettingTables::MenuTable in memory. ImportSteps builds the file, mapping and
 * progress controls into the layout. The import click checks the mapping, asks for confirmation,
 * runs MenuImport::ImportRows under a wait cursor, shows the counts and closes with accept. The
 * opener then reads IsChanged to decide whether to redraw.
 */
#include "settings/ui/frmMenuImport.h"

#include "platform/prompt.h"
#include "platform/ui/widgetnaming.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

frmMenuImport::frmMenuImport(SettingTables &tables, QWidget *parent) : QDialog(parent), m_tables(tables)
{
    setObjectName(QStringLiteral("frmMenuImport"));
    setWindowTitle(QStringLiteral("メニューデータのインポート"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        named(new QLabel(QStringLiteral("他のアプリケーションで作成したCSV形式（カンマ区切り）のメニューデー"
                                        "タを一括して取り込む事ができます。")),
              "lblSetsumei"));

    // The rows go into the table the catalogue window holds: nothing may touch it meanwhile, so
    // the window stays open until the import is done.
    m_steps = ImportSteps::Install(this, *this, layout,
                                   {.what = QStringLiteral("メニューデータ"),
                                    .targets = MenuImport::TargetCaptions(),
                                    .dialogTitle = QStringLiteral("開く"),
                                    .forgetOnFailedRead = true,
                                    .progressBar = true,
                                    .closableWhileImporting = false});
    // The close button is placed on the same row as the import button that ImportSteps built.
    cmdCancel = named(new QPushButton(QStringLiteral("閉じる")), "cmdCancel", QStringLiteral("閉じる"));
    m_steps->importRow()->addWidget(cmdCancel);

    connect(cmdInport, &QPushButton::clicked, this, &frmMenuImport::cmdInport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmMenuImport::cmdInport_Click()
{
    // The template argument fixes how many target columns the mapping holds. A non-empty text from
    // MappingError stops the click before anything is read into the table.
    const MenuImport::Mapping map = m_steps->mapping<MenuImport::TargetCount>();
    if (const QString refusal = MenuImport::MappingError(map); !refusal.isEmpty()) {
        ShowWarning(QStringLiteral("設定エラー"), refusal);
        return;
    }
    if (!m_steps->ConfirmImport())
        return;

    MenuImport::Outcome outcome;
    {
        // The block limits the wait cursor to the import itself, so it ends before the result is
        // shown.
        WaitCursor wait;
        const std::function<bool(int)> progress = m_steps->Progress();
        outcome = MenuImport::ImportRows(m_steps->rows(), map, m_tables.MenuTable, progress);
    }
    // This is set once ImportRows has run, whatever outcome.accepted is, so the opener rebuilds
    // its trees from the table.
    m_changed = true;
    m_steps->ShowResult(outcome.accepted, outcome.failures);
    pgbInport->setValue(0);
    accept();
}
