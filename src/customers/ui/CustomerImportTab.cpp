/*
 * Runs a CSV import of many customers through the shared import steps, with the customer target
 * captions installed in the constructor. The import button's handler works in order. It confirms,
 * then checks the rows against the customer records under a wait cursor with the controls
 * disabled. It re-enables them, then stores the accepted batch and shows the failures. Each change
 * of the controls' state is reported through importRunning, so the surrounding window can lock
 * itself while the check runs.
 */
#include "customers/ui/CustomerImportTab.h"

#include "customers/customerimport.h"
#include "platform/clock.h"
#include "platform/ui/widgetnaming.h"
#include "store/appdata.h"
#include "store/oledate.h"
#include "store/ui/importsteps.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

CustomerImportTab::CustomerImportTab(AppData &data, QWidget *parent) : QWidget(parent), m_data(data)
{
    setObjectName(QStringLiteral("CustomerImportTab"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = named(new QLabel(QStringLiteral("他のアプリケーションで作成したCSV形式（カンマ区切り）の顧客データ"
                                                  "を一括して取り込む事ができます。")),
                        "lblSetsumei");
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_steps =
        ImportSteps::Install(this, *this, layout, {QStringLiteral("顧客データ"), CustomerImport::TargetCaptions()});
    connect(cmdInport, &QPushButton::clicked, this, &CustomerImportTab::cmdInport_Click);
}

void CustomerImportTab::setControlsEnabled(bool enabled)
{
    m_steps->setControlsEnabled(enabled);
    emit importRunning(!enabled);
}

void CustomerImportTab::cmdInport_Click()
{
    if (!m_steps->ConfirmImport())
        return;

    // The check can run long enough for the window to be closed meanwhile. The guard tells
    // afterwards whether this tab still exists, and nothing of it is touched if it does not.
    const QPointer<CustomerImportTab> self(this);
    m_importing = true;
    CustomerImport::Checked checked;
    {
        WaitCursor wait(true);
        setControlsEnabled(false);
        checked = CustomerImport::CheckLines(m_steps->rows(), m_steps->mapping<CustomerImport::TargetCount>(),
                                             m_data.records, ToOleDate(Clock::Now()), m_steps->Progress());
    }
    if (self.isNull())
        return;
    m_importing = false;
    setControlsEnabled(true);
    // A window that was hidden during the check stores nothing, and the checked batch is dropped.
    if (!window()->isVisible())
        return;
    // Stores through RecordAddAll, which gives the number of customers written. Only a positive
    // count is announced, so lists refresh only when something was added.
    const int stored = m_steps->StoreAndShow(checked.batch, checked.failures,
                                             [this](const auto &batch) { return m_data.records.RecordAddAll(batch); });
    if (stored > 0)
        emit customersImported(stored);
}
