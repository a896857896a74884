/*
 * The phone-book import window. ImportSteps installs the shared file and column-mapping steps into
 * the layout, with this window as its ImportControls, and the window adds a delete-all button and
 * a close button. An import first checks every row, showing progress, and only then stores the
 * batch through AppendPhoneBookEntries. The delete button is enabled only while the phone book
 * holds entries, and this is rechecked after each import and deletion.
 */
#include "customers/ui/frmTelDataIn.h"

#include "customers/phonebookimport.h"
#include "platform/prompt.h"
#include "platform/ui/widgetnaming.h"
#include "store/appdata.h"
#include "store/ui/importsteps.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The button is created without a parent; the layout it is added to reparents it.
QPushButton *Button(const char *name, const QString &text)
{
    return named(new QPushButton(text), name, text);
}

} // namespace

frmTelDataIn::frmTelDataIn(AppData &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frmTelDataIn"));
    setWindowTitle(QStringLiteral("電話帳データのインポート"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *intro =
        named(new QLabel(QStringLiteral("CSV形式（カンマ区切り）の電話帳データを一括して登録します。")), "lblSetsumei");
    auto *benefit = named(new QLabel(QStringLiteral("電話帳データを登録しておくと、新規顧客の住所等の入力手間が"
                                                    "大幅に簡略化されます。")),
                          "lblSetsumei2");
    benefit->setWordWrap(true);
    layout->addWidget(intro);
    layout->addWidget(benefit);

    m_steps =
        ImportSteps::Install(this, *this, layout, {QStringLiteral("電話帳データ"), PhoneBookImport::TargetCaptions()});
    cmdDel = Button("cmdDel", QStringLiteral("電話帳データを削除する(&D)"));
    cmdCancel = Button("cmdCancel", QStringLiteral("閉じる"));
    m_steps->importRow()->addWidget(cmdDel);
    m_steps->importRow()->addWidget(cmdCancel);

    cmdDel->setEnabled(m_data.records.PhoneBookCount() > 0);
    resize(640, 520);

    // cmdInport is not declared in this class, so it comes from the ImportControls base.
    connect(cmdInport, &QPushButton::clicked, this, &frmTelDataIn::cmdInport_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmTelDataIn::cmdDel_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmTelDataIn::setControlsEnabled(bool enabled)
{
    m_steps->setControlsEnabled(enabled);
    cmdDel->setEnabled(enabled && m_data.records.PhoneBookCount() > 0);
}

void frmTelDataIn::cmdInport_Click()
{
    if (!m_steps->ConfirmImport())
        return;

    // CheckRows reports progress while it runs. The QPointer notices if the window was destroyed
    // meanwhile, and then no member is touched.
    const QPointer<frmTelDataIn> self(this);
    PhoneBookImport::Checked checked;
    {
        WaitCursor wait;
        setControlsEnabled(false);
        // "閉じる" stays usable: closing the window abandons the import before anything is stored.
        checked = PhoneBookImport::CheckRows(m_steps->rows(), m_steps->mapping<PhoneBookImport::TargetCount>(),
                                             m_data.records, m_steps->Progress());
    }
    if (self.isNull())
        return;
    if (isVisible()) {
        m_steps->StoreAndShow(checked.batch, checked.failures,
                              [this](const auto &batch) { return m_data.records.AppendPhoneBookEntries(batch); });
    }
    // Re-enabling the controls recounts the phone book, so the delete button reflects any entries
    // just appended.
    setControlsEnabled(true);
    lblSin->clear();
}

void frmTelDataIn::cmdDel_Click()
{
    if (Prompt().ask({PromptIcon::Warning, QStringLiteral("削除確認"),
                      QStringLiteral("登録済みの電話帳データを全て削除してもよろしいですか？"), PromptButtons::OkCancel,
                      PromptAnswer::Cancel}) != PromptAnswer::Ok)
        return;
    const bool deleted = m_data.records.DeleteAllPhoneBookEntries();
    // The button follows the entry count, not the result, so a failed deletion that left entries
    // keeps it enabled. The completion box appears only on success.
    cmdDel->setEnabled(m_data.records.PhoneBookCount() > 0);
    if (deleted)
        ShowInformation(QStringLiteral("削除完了"), QStringLiteral("電話帳データの削除が完了しました"));
}
