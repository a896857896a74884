/*
 * Builds and drives the three steps a CSV import window shows: picking a file, mapping its columns
 * onto the program's fields, and the import row with its progress. Each target row of lsvList
 * carries its chosen source column under kColumnRole, 0 while unset, and columns() reads them back
 * in target order. Reading a file through showSources resets every target. Each mapping change
 * emits mappingChanged, which keeps the import button enabled only while some target has a column.
 * The owning window calls ConfirmImport, Progress and ShowResult or StoreAndShow around its own
 * import.
 */
#include "store/ui/importsteps.h"

#include "platform/prompt.h"
#include "platform/ui/widgetnaming.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

constexpr int kColumnRole = Qt::UserRole; // the source column (1-based) an entry holds, 0 = none

QPushButton *Button(const char *name, const QString &text)
{
    return named(new QPushButton(text), name, text);
}

// Single selection matters here: cmdSet_Click and cmdClear_Click act on the current item of each
// list.
QTreeWidget *List(const char *name, const QString &spokenName, const QStringList &headers)
{
    auto *list = named(new QTreeWidget, name, spokenName);
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    list->setUniformRowHeights(true);
    return list;
}

} // namespace

// Override cursors stack, so each WaitCursor must be matched by its destructor's restore.
// BusyCursor keeps the arrow beside the busy sign.
WaitCursor::WaitCursor(bool arrowToo)
{
    QApplication::setOverrideCursor(arrowToo ? Qt::BusyCursor : Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

ImportSteps::ImportSteps(QWidget *host, const Options &options) : QObject(host), m_host(host), m_options(options)
{
    // An empty title is built from `what`, so "顧客データ" gives "顧客データのインポート".
    if (m_options.dialogTitle.isEmpty())
        m_options.dialogTitle = options.what + QStringLiteral("のインポート");
    m_fileStep = named(
        new QGroupBox(QStringLiteral("１．インポートしたい%1（CSV形式）を指定してください。").arg(options.what), host),
        "fraFile");
    auto *fileRow = new QHBoxLayout(m_fileStep);
    lblPath = named(new QLabel, "lblPath", QStringLiteral("インポートファイル"));
    lblPath->setFrameShape(QFrame::StyledPanel);
    lblPath->setMinimumWidth(280);
    lblPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdSan = Button("cmdSan", QStringLiteral("参照(&S)..."));
    cmdNext = Button("cmdNext", QStringLiteral("次へ(&N) >"));
    fileRow->addWidget(lblPath, 1);
    fileRow->addWidget(cmdSan);
    fileRow->addWidget(cmdNext);

    m_mappingStep =
        named(new QGroupBox(QStringLiteral("２．インポートしたい項目をソラノワの項目に設定して下さい。"), host),
              "fraMapping");
    auto *grid = new QGridLayout(m_mappingStep);
    lsvList = List("lsvList", QStringLiteral("ソラノワの項目"),
                   {QStringLiteral("ソラノワの項目"), QStringLiteral("インポート元項目")});
    lsvList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lsvData = List("lsvData", QStringLiteral("インポート元項目"), {QStringLiteral("インポート元項目")});
    cmdSet = Button("cmdSet", QStringLiteral("<< 設定(&S)"));
    cmdClear = Button("cmdClear", QStringLiteral("クリア(&C) >>"));
    cmdAllClear = Button("cmdAllClear", QStringLiteral("全てクリア(&A)"));
    auto *mapButtons = new QVBoxLayout;
    mapButtons->addStretch();
    mapButtons->addWidget(cmdSet);
    mapButtons->addWidget(cmdClear);
    mapButtons->addWidget(cmdAllClear);
    mapButtons->addStretch();
    grid->addWidget(lsvList, 0, 0);
    grid->addLayout(mapButtons, 0, 1);
    grid->addWidget(lsvData, 0, 2);
    // Room for the six customer fields without scrolling, however small the window.
    lsvList->setMinimumHeight(170);
    lsvData->setMinimumHeight(170);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(2, 2);

    // Both buttons start disabled, because Next needs a path and Import needs a mapped column.
    // resetTargets then fills lsvList with every target unset.
    buildImportStep();
    cmdNext->setEnabled(false);
    cmdInport->setEnabled(false);
    resetTargets();

    connect(cmdSan, &QPushButton::clicked, this, &ImportSteps::cmdSan_Click);
    connect(cmdNext, &QPushButton::clicked, this, &ImportSteps::cmdNext_Click);
    connect(cmdSet, &QPushButton::clicked, this, &ImportSteps::cmdSet_Click);
    // A double click on a source column assigns it to the selected target, just as the Set button
    // does.
    connect(lsvData, &QTreeWidget::itemDoubleClicked, this, &ImportSteps::cmdSet_Click);
    connect(cmdClear, &QPushButton::clicked, this, &ImportSteps::cmdClear_Click);
    connect(cmdAllClear, &QPushButton::clicked, this, &ImportSteps::cmdAllClear_Click);
    connect(this, &ImportSteps::mappingChanged, this, [this] { cmdInport->setEnabled(anyMapped()); });
}

ImportSteps *ImportSteps::Install(QWidget *host, ImportControls &controls, QBoxLayout *layout, const Options &options)
{
    auto *steps = new ImportSteps(host, options);
    // Only the ImportControls part is copied, so the window's members point at the same widgets
    // the steps own.
    controls = *steps;
    layout->addWidget(steps->fileStep());
    layout->addWidget(steps->mappingStep(), 1);
    layout->addWidget(steps->importStep());
    return steps;
}

// "インポート(&I)" and the progress; a window adds its own buttons to the row.
void ImportSteps::buildImportStep()
{
    m_importStep = named(new QGroupBox(m_host), "fraInport");
    m_importRow = new QHBoxLayout(m_importStep);
    cmdInport = Button("cmdInport", QStringLiteral("インポート(&I)"));
    m_importRow->addWidget(cmdInport);
    if (m_options.progressBar) {
        pgbInport = named(new QProgressBar, "pgbInport", QStringLiteral("インポートの進み具合"));
        // A range of 0..1 at value 0 shows an empty bar until Progress sets the real range.
        pgbInport->setRange(0, 1);
        pgbInport->setValue(0);
        pgbInport->setTextVisible(false);
        m_importRow->addWidget(pgbInport, 1);
    } else {
        lblSin = named(new QLabel, "lblSin", QStringLiteral("インポートの進み具合"));
        lblSin->setMinimumWidth(120);
        m_importRow->addWidget(lblSin, 1);
    }
}

std::vector<int> ImportSteps::columns() const
{
    std::vector<int> out;
    for (int i = 0; i < lsvList->topLevelItemCount(); ++i)
        out.push_back(lsvList->topLevelItem(i)->data(0, kColumnRole).toInt());
    return out;
}

bool ImportSteps::anyMapped() const
{
    for (int column : columns()) {
        if (column != 0)
            return true;
    }
    return false;
}

void ImportSteps::setControlsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{cmdSan, lsvData, lsvList, cmdSet, cmdClear, cmdAllClear})
        w->setEnabled(enabled);
    // Re-enabling does not turn every button on: Next still needs a path and Import still needs a
    // mapped target.
    cmdNext->setEnabled(enabled && !lblPath->text().isEmpty());
    cmdInport->setEnabled(enabled && anyMapped());
}

bool ImportSteps::ConfirmImport() const
{
    return Prompt().ask({PromptIcon::Information, QStringLiteral("インポートの確認"),
                         ImportSource::ConfirmText(int(m_rows.size())), PromptButtons::YesNo}) == PromptAnswer::Yes;
}

std::function<bool(int)> ImportSteps::Progress()
{
    const int total = int(m_rows.size());
    if (pgbInport) {
        // The range is at least 1, so an empty import does not get a 0..0 range, which
        // QProgressBar shows as a busy indicator.
        pgbInport->setRange(0, std::max(total, 1));
        pgbInport->setValue(0);
    }
    // Repainting for every row would cost more than the import; a few hundred steps do.
    const int step = std::max(1, total / 300);
    return [this, total, step, host = QPointer<QWidget>(m_host)](int done) {
        if (done % step != 0 && done != total && done != 1)
            return true;
        if (pgbInport)
            pgbInport->setValue(done);
        else
            lblSin->setText(QStringLiteral("%1/%2").arg(done).arg(total));
        // When closing is not allowed, input events stay queued, so nothing clicked or typed runs
        // in the middle of the import while the window still repaints.
        if (!m_options.closableWhileImporting) {
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        }
        // A full event round lets the staff close the window. The QPointer becomes null if the
        // host is destroyed meanwhile.
        QApplication::processEvents();
        // The window was closed meanwhile: the import is abandoned, nothing is stored.
        return !host.isNull() && host->window()->isVisible();
    };
}

void ImportSteps::ShowResult(int accepted, const QStringList &failures) const
{
    ShowInformation(QStringLiteral("インポート結果"), ImportSource::ResultText(int(m_rows.size()), accepted));
    // The error log is written only when some rows were refused, and a failure to write it gets
    // its own report.
    if (!failures.isEmpty() && !ImportSource::WriteErrorLog(failures))
        ImportSource::ReportErrorLogFailure();
}

void ImportSteps::resetTargets()
{
    // The current row's index is kept across the rebuild. With no current item the index is -1, so
    // the first target becomes current.
    const int current = lsvList->indexOfTopLevelItem(lsvList->currentItem());
    lsvList->clear();
    for (const QString &target : m_options.targets) {
        auto *item = new QTreeWidgetItem(lsvList, {target, ImportSource::kNotSet});
        item->setData(0, kColumnRole, 0);
    }
    lsvList->setCurrentItem(lsvList->topLevelItem(std::max(current, 0)));
}

void ImportSteps::cmdSan_Click()
{
    const QString path = Prompt().openFileName(m_options.dialogTitle, SpecialFolderPath(0), ImportSource::kFileFilter);
    // A cancelled dialog returns an empty path, which leaves the previous path in place.
    if (!path.isEmpty())
        lblPath->setText(path);
    cmdNext->setEnabled(!lblPath->text().isEmpty());
}

void ImportSteps::cmdNext_Click()
{
    ImportSource::ReadStatus status;
    {
        // The inner scope restores the cursor before ReportReadStatus may show a message.
        WaitCursor wait;
        status = ImportSource::ReadSource(lblPath->text(), m_rows);
    }
    // With forgetOnFailedRead, a failed read empties the rows and both lists before the report.
    // Otherwise the lists shown are not redrawn.
    if (status != ImportSource::ReadStatus::Ok && m_options.forgetOnFailedRead) {
        m_rows.clear();
        showSources();
    }
    if (!ImportSource::ReportReadStatus(status))
        return;
    showSources();
}

// The columns of the rows read; the new file's columns are not the old one's, so no target may
// keep pointing into them.
void ImportSteps::showSources()
{
    lsvData->clear();
    const QStringList entries = ImportSource::SourceEntries(m_rows);
    QList<QTreeWidgetItem *> items;
    items.reserve(entries.size());
    for (int c = 0; c < entries.size(); ++c) {
        auto *item = new QTreeWidgetItem({entries.at(c)});
        // Entries are numbered from 1 in list order, matching the 1-based values columns()
        // returns, so 0 stays free for "not set".
        item->setData(0, kColumnRole, c + 1);
        items << item;
    }
    lsvData->addTopLevelItems(items);
    lsvData->setCurrentItem(lsvData->topLevelItem(0));
    resetTargets();
    emit mappingChanged();
}

void ImportSteps::cmdSet_Click()
{
    QTreeWidgetItem *source = lsvData->currentItem();
    QTreeWidgetItem *target = lsvList->currentItem();
    // Both the text and the column are copied, so the label and the mapping cannot disagree. A
    // missing current item in either list does nothing.
    if (!source || !target)
        return;
    target->setText(1, source->text(0));
    target->setData(0, kColumnRole, source->data(0, kColumnRole));
    emit mappingChanged();
}

void ImportSteps::cmdClear_Click()
{
    QTreeWidgetItem *target = lsvList->currentItem();
    if (!target)
        return;
    // Only the selected target goes back to unset; the other targets keep their columns.
    target->setText(1, ImportSource::kNotSet);
    target->setData(0, kColumnRole, 0);
    emit mappingChanged();
}

void ImportSteps::cmdAllClear_Click()
{
    resetTargets();
    emit mappingChanged();
}
