#pragma once
// The menu import window: a CSV file made by another application is read, its columns are
// assigned to the menu fields, and the rows are added to the menu table in memory (the
// catalogue window saves them). IsChanged tells the opener whether the table changed.
#include "settings/menuimport.h"
#include "store/settingtables.h"
#include "store/ui/importsteps.h"

#include <QDialog>

class QPushButton;

class frmMenuImport : public QDialog, public ImportControls
{
    Q_OBJECT
  public:
    explicit frmMenuImport(SettingTables &tables, QWidget *parent = nullptr);

    bool IsChanged() const { return m_changed; }

    QPushButton *cmdCancel = nullptr;

  private:
    void cmdInport_Click();

    SettingTables &m_tables;
    ImportSteps *m_steps = nullptr;
    bool m_changed = false;
};
