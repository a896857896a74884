#pragma once
// The phone-book import window: telephone-directory entries from a CSV file join the phone
// book, so that registering a caller can fill in name and address; it also deletes the whole
// phone book.
#include "store/ui/importsteps.h"

#include <QDialog>

struct AppData;
class QPushButton;

class frmTelDataIn : public QDialog, public ImportControls
{
    Q_OBJECT
  public:
    explicit frmTelDataIn(AppData &data, QWidget *parent = nullptr);

    QPushButton *cmdDel = nullptr;
    QPushButton *cmdCancel = nullptr;

  private:
    void cmdInport_Click();
    void cmdDel_Click();
    void setControlsEnabled(bool enabled);

    AppData &m_data;
    ImportSteps *m_steps = nullptr;
};
