#pragma once
// The detail settings window: five behaviour options kept as the user's preferences, the phones'
// server, and the link to the head office.
#include "settings/detailoptions.h"

#include <QDialog>

#include <array>
#include <vector>

class ChainPage;
class ChainService;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

class QCheckBox;
class QSpinBox;

class frmSettei : public QDialog
{
    Q_OBJECT
  public:
    // `chain` is the program's sender to the head office (the tab shows its state); without one
    // the tab brings its own.
    explicit frmSettei(QWidget *parent = nullptr, ChainService *chain = nullptr);

    // The choices as the window shows them.
    DetailOptions Shown() const;
    // Stores every option and disables apply; false (nothing stored) when the head office's
    // settings are incomplete, after saying what is missing.
    bool SaveOptions();

    QTabWidget *tabSettei = nullptr;
    QGroupBox *fraOrder = nullptr;
    QGroupBox *fraMenu = nullptr;
    QGroupBox *fraShinko = nullptr;
    QGroupBox *fraNohin = nullptr;
    QGroupBox *fraPrint = nullptr;
    std::array<QRadioButton *, 2> optOrder{};
    std::array<QRadioButton *, 2> optMenu{};
    std::array<QRadioButton *, 3> optShinko{};
    std::array<QRadioButton *, 2> optPrint{};
    std::array<QRadioButton *, 2> optNohin{};
    // The phones' server: on/off and port.
    QGroupBox *fraShopNet = nullptr;
    QCheckBox *chkShopNet = nullptr;
    QSpinBox *txtShopNetPort = nullptr;
    // The head office's database.
    ChainPage *pageChain = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdCancel = nullptr;

  public slots:
    void reject() override;

  private:
    QGroupBox *optionGroup(DetailOptions::Option option, const QString &caption, const char *name,
                           std::initializer_list<QString> choices, const QString &note = {});
    QGroupBox *shopNetGroup();

    std::array<std::vector<QRadioButton *>, DetailOptions::Count> m_choices;
};
