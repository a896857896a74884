#pragma once
// The counter's side of the phones: the server's address, a pairing code with its QR code for a
// chosen staff member, and the paired devices with their last use, each revocable at once.
#include "shopnet/devicebook.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

class frmShopNet : public QDialog
{
    Q_OBJECT
  public:
    // `address` is the server's address for phones ("http://192.168.1.10:8080"), empty while the
    // server is off; `staff` the staff list.
    frmShopNet(const QString &dataFolder, const QString &address, const QStringList &staff, QWidget *parent = nullptr);

    // Issues a code for the chosen staff member and shows it with its QR code.
    void cmdPair_Click();
    // Ends the selected device's session after asking.
    void cmdRevoke_Click();
    // Lists the paired devices again.
    void FillDevices();

    QLabel *lblAddress = nullptr;
    QComboBox *cboStaff = nullptr;
    QPushButton *cmdPair = nullptr;
    QLabel *picQr = nullptr;
    QLabel *lblCode = nullptr;
    QTreeWidget *lsvDevices = nullptr;
    QPushButton *cmdRevoke = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdClose = nullptr;

  private:
    DeviceBook m_devices;
    QString m_address;
};
