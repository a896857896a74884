#pragma once
// The period and time-of-day criteria of the sales search and the sales charts: a year with a
// run of months, a period, or a single day; all day or one of three time slots kept in the
// preferences. Each window gives its own words ("検索" or "集計") and lays the two parts out.
#include "sales/chartcriteria.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimeEdit;
class QVBoxLayout;

struct SalesCriteriaOptions {
    QString verb;       // "検索" or "集計": the tabs, the year and the month captions
    QString spokenName; // of the tabs
    QString datePrefix; // before "開始日" and "終了日" in the date pickers' spoken names
    QStringList years;  // as the year list shows them
    QDate today;        // where the date pickers start
    // A quick drag skips boxes between two pointer positions: the sales search ticks them as
    // passed over, the chart ticks only the boxes the pointer was seen on.
    bool fillSkippedMonths = false;
};

class SalesCriteriaPanel : public QWidget
{
    Q_OBJECT
  public:
    explicit SalesCriteriaPanel(const SalesCriteriaOptions &options, QWidget *parent = nullptr);

    // 0 months, 1 period, 2 single day.
    int Tab() const;
    int Year() const;
    // Indexed 1..12; element 0 unused.
    std::array<bool, 13> TickedMonths() const;
    // The first and last day of the period or single-day tab.
    QDate From() const;
    QDate To() const;
    // 0 all day, 1..3 the slot chosen.
    int Slot() const;
    ChartPeriods Periods() const;
    ChartTimeRange TimeRange() const;
    // The six slot times: read from the preferences, written back.
    void LoadSlotTimes();
    void SaveSlotTimes() const;
    // Where a window adds its own boxes under the time slots.
    QVBoxLayout *side() const { return m_side; }

    QTabWidget *sstSeach;
    QComboBox *cboYear;
    std::array<QCheckBox *, 13> chkMonth{}; // 1..12
    QPushButton *cmdAll;
    std::array<QDateEdit *, 3> dtpDate{};
    QGroupBox *fraTime;
    std::array<QRadioButton *, 4> optTime{}; // 0 all day, 1..3 the slots
    std::array<QTimeEdit *, 4> dtpTimeS{};   // 1..3
    std::array<QTimeEdit *, 4> dtpTimeE{};   // 1..3

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *buildMonthTab(const QString &verb);
    QWidget *dateTab(std::initializer_list<QWidget *> pickers);
    void buildTimeGroup();
    void enableSlots();
    int monthAt(const QPoint &globalPos) const;

    QVBoxLayout *m_side = nullptr;
    bool m_fillSkipped = false;
    bool m_dragging = false;
    int m_dragMonth = 0;
};
