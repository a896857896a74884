#pragma once
// The second tab of the new-customer window: many customers at once from a CSV file made by
// another application. The window's own close button serves this tab too and stays usable
// while an import runs; closing the window then abandons the import before anything is stored.
#include "store/ui/importsteps.h"

#include <QWidget>

struct AppData;
class QPushButton;

class CustomerImportTab : public QWidget, public ImportControls
{
    Q_OBJECT
  public:
    explicit CustomerImportTab(AppData &data, QWidget *parent = nullptr);

    bool IsImporting() const { return m_importing; }

  signals:
    // An import starts (true) or has ended (false): the window around the tab is closed to
    // everything but its close button meanwhile.
    void importRunning(bool running);
    // Customers were added to the customer file (lists that show customers may refresh).
    void customersImported(int count);

  private:
    void cmdInport_Click();
    void setControlsEnabled(bool enabled);

    AppData &m_data;
    ImportSteps *m_steps = nullptr;
    bool m_importing = false;
};
