#pragma once
// The head office tab of the detail settings: where the shop's database server is, the shop's
// code and login (the password goes to the keychain, never to the preferences), TLS with the
// head office's CA, how often the counter sends; a connection test, the shop's joining (the
// first load, which can be stopped and taken up later) and the state of the automatic sends.
#include "chain/chainsettings.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class ChainService;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QSpinBox;

class ChainPage : public QWidget
{
    Q_OBJECT
  public:
    // Without a service (a window opened on its own) the page brings one for the current folder.
    explicit ChainPage(ChainService *service, QWidget *parent = nullptr);
    ~ChainPage() override;

    ChainSettings Shown() const;
    // True when what is shown may be stored: nothing at all (no chain), or complete settings.
    // Otherwise says why and puts the focus on the field concerned.
    bool CheckShown();
    // Stores the settings and keeps the password in the keychain.
    void Save();

    QGroupBox *fraChain = nullptr;
    QLineEdit *txtChainHost = nullptr;
    QSpinBox *txtChainPort = nullptr;
    QLineEdit *txtChainDatabase = nullptr;
    QLineEdit *txtChainShop = nullptr;
    QLineEdit *txtChainUser = nullptr;
    QLineEdit *txtChainPassword = nullptr;
    QCheckBox *chkChainTls = nullptr;
    QLineEdit *txtChainCaFile = nullptr;
    QPushButton *cmdChainCaFile = nullptr;
    QSpinBox *txtChainInterval = nullptr;
    QPushButton *cmdChainTest = nullptr;
    QPushButton *cmdChainJoin = nullptr;
    QGroupBox *fraChainState = nullptr;
    QLabel *lblChainLastSent = nullptr;
    QLabel *lblChainWaiting = nullptr;
    QLabel *lblChainError = nullptr;

  signals:
    void changed();

  private:
    void buildFields();
    QGroupBox *buildState();
    void showSettings(const ChainSettings &settings);
    void recallPassword();
    // Complete settings or a box that says what is missing.
    bool checkComplete();
    void chooseCaFile();
    void testConnection();
    void join();
    void showState();

    std::unique_ptr<ChainService> m_own;
    ChainService *m_service = nullptr;
    bool m_testing = false;
    QPointer<QProgressDialog> m_progress;
};
