#include "app/chainwiring.h"

#include "chain/chainservice.h"
#include "platform/prompt.h"
#include "platform/ui/widgetnaming.h"
#include "store/appdata.h"
#include "store/saleamounts.h"

#include <QLabel>
#include <QProgressDialog>

namespace
{

const QString kTitle = QStringLiteral("本部連携");
// A cut line gives up after the connection timeout; the end of work waits a little longer.
constexpr auto kEndOfWorkWait = std::chrono::seconds(60);

} // namespace

ChainWiring::ChainWiring(AppData &data, QLabel *statusLabel, QObject *parent) : QObject(parent), m_label(statusLabel)
{
    // The shop's tax rate and staff as the program holds them now, read on this thread.
    m_service = std::make_unique<ChainService>(data.records.folder(), [&data] {
        return ShopProfile{AmountNumber(data.settings.Shop.TaxRate), data.settings.StaffList};
    });
    connect(m_service.get(), &ChainService::statusChanged, this, [this] {
        const QString line = m_service->StatusLine();
        m_label->setText(line);
        m_label->setVisible(!line.isEmpty());
    });
    connect(m_service.get(), &ChainService::failureReported, this, [](const QString &text) {
        ShowWarning(kTitle, text + QStringLiteral("\n送信できなかった記録は、つながり次第自動で送ります。"));
    });
    m_label->setVisible(false);
}

ChainWiring::~ChainWiring() = default;

void ChainWiring::Apply()
{
    m_service->Apply();
}

void ChainWiring::SendAtEndOfWork(QWidget *parent)
{
    if (!m_service->status().joined || !m_service->SendNow())
        return;
    QProgressDialog wait(QStringLiteral("本部へ今日の記録を送っています..."), QStringLiteral("待たずに終了(&E)"), 0, 0,
                         parent);
    named(&wait, "dlgChainExit");
    wait.setWindowTitle(kTitle);
    wait.setMinimumDuration(500);
    connect(&wait, &QProgressDialog::canceled, m_service.get(), &ChainService::Cancel);
    m_service->WaitIdle(kEndOfWorkWait);
    // Stopped or not, what did not arrive waits in the outbox for the next start.
    m_service->Cancel();
    m_service->WaitIdle(std::chrono::seconds(5));
}
