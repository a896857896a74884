/*
 * Builds the period and time-of-day panel shared by the sales search and the sales charts, and
 * turns its controls into ChartPeriods and a ChartTimeRange. The constructor makes the three date
 * pickers before any tab, because the period and single-day tabs borrow them. It then adds the
 * month tab, the two date tabs and the time group, and lays the tabs beside a side column that a
 * window extends through side(). The month boxes send their mouse events through eventFilter,
 * which replaces click toggling with press-to-select and drag-to-extend. Slot times move between
 * the controls and the preferences only through LoadSlotTimes and SaveSlotTimes, which the
 * constructor does not call.
 */
#include "sales/ui/salescriteriapanel.h"

#include "platform/ui/widgetnaming.h"
#include "store/preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace
{
// Meant for slots 1..3 only, since element 0 of the table is nullptr; LoadSlotTimes and
// SaveSlotTimes loop over exactly those slots.
const SettingValue<QString> *startPref(int slot)
{
    static const SettingValue<QString> *prefs[] = {nullptr, &Prefs::BandStart1, &Prefs::BandStart2, &Prefs::BandStart3};
    return prefs[slot];
}

// The end-time counterpart of startPref, indexed the same way.
const SettingValue<QString> *endPref(int slot)
{
    static const SettingValue<QString> *prefs[] = {nullptr, &Prefs::BandEnd1, &Prefs::BandEnd2, &Prefs::BandEnd3};
    return prefs[slot];
}
} // namespace

// Only fillSkippedMonths is kept from the options; the other fields are used during construction
// and then dropped.
SalesCriteriaPanel::SalesCriteriaPanel(const SalesCriteriaOptions &o, QWidget *parent)
    : QWidget(parent), m_fillSkipped(o.fillSkippedMonths)
{
    sstSeach = named(new QTabWidget(this), "sstSeach", o.spokenName);
    cboYear = named(new QComboBox, "cboYear");
    cboYear->addItems(o.years);
    // The third picker's spoken name uses the verb alone, since it serves the single-day tab
    // rather than a start or end.
    const QString dateNames[] = {o.datePrefix + QStringLiteral("開始日"), o.datePrefix + QStringLiteral("終了日"),
                                 o.verb + QStringLiteral("日")};
    // dtpDate[0] and [1] bound the period tab and dtpDate[2] is the single day, which is the split
    // that From and To rely on.
    for (int i = 0; i < 3; ++i) {
        QDateEdit *&d = dtpDate[size_t(i)];
        d = named(new QDateEdit(o.today), QStringLiteral("dtpDate%1").arg(i), dateNames[i]);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    }
    auto *tilde = new QLabel(QStringLiteral("～"));
    // The order of addTab gives the indices that Tab() reports: 0 months, 1 period, 2 single day.
    sstSeach->addTab(buildMonthTab(o.verb), QStringLiteral("月単位で") + o.verb);
    sstSeach->addTab(dateTab({dtpDate[0], tilde, dtpDate[1]}), QStringLiteral("特定期間で") + o.verb);
    sstSeach->addTab(dateTab({dtpDate[2]}), QStringLiteral("特定日で") + o.verb);
    sstSeach->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    buildTimeGroup();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sstSeach, 3, Qt::AlignTop);
    m_side = new QVBoxLayout;
    m_side->addWidget(fraTime);
    layout->addLayout(m_side, 2);
}

QWidget *SalesCriteriaPanel::buildMonthTab(const QString &verb)
{
    auto *tab = new QWidget;
    auto *months = new QHBoxLayout;
    months->setSpacing(2);
    // Boxes are stored at chkMonth[1..12] so that the month number is the index; element 0 stays
    // null, which is why every loop and the find in eventFilter start at 1.
    for (int m = 1; m <= 12; ++m) {
        QCheckBox *box = named(new QCheckBox(QString::number(m), tab), QStringLiteral("chkMonth%1").arg(m),
                               QStringLiteral("%1月").arg(m));
        // The panel filters each box's events so that eventFilter can implement the drag
        // selection.
        box->installEventFilter(this);
        chkMonth[size_t(m)] = box;
        months->addWidget(box);
    }
    months->addStretch();
    // January starts ticked, so the month tab opens with one month chosen.
    chkMonth[1]->setChecked(true);
    cmdAll = named(new QPushButton(QStringLiteral("通年(&T)"), tab), "cmdAll");
    // 通年 ticks all twelve months through setChecked, so it bypasses the event filter and leaves
    // nothing unticked.
    connect(cmdAll, &QPushButton::clicked, this, [this] {
        for (int m = 1; m <= 12; ++m)
            chkMonth[size_t(m)]->setChecked(true);
    });
    // "通年" sits beside the year, so the month row stays narrow enough for a 1024-wide screen.
    auto *yearRow = new QHBoxLayout;
    yearRow->addWidget(cboYear);
    yearRow->addWidget(cmdAll);
    yearRow->addStretch();
    auto *grid = new QGridLayout(tab);
    grid->addWidget(caption(verb + QStringLiteral("年度："), cboYear, tab), 0, 0);
    grid->addLayout(yearRow, 0, 1);
    grid->addWidget(new QLabel(verb + QStringLiteral("月： （ドラッグで複数月の選択が可能）"), tab), 1, 0, 1, 2);
    grid->addLayout(months, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    return tab;
}

// Puts the given pickers in one top-aligned row of a new tab; adding them to the layout moves them
// onto that tab.
QWidget *SalesCriteriaPanel::dateTab(std::initializer_list<QWidget *> pickers)
{
    auto *tab = new QWidget;
    auto *row = new QHBoxLayout(tab);
    for (QWidget *w : pickers)
        row->addWidget(w);
    row->addStretch();
    row->setAlignment(Qt::AlignTop);
    return tab;
}

void SalesCriteriaPanel::buildTimeGroup()
{
    fraTime = named(new QGroupBox(QStringLiteral("時間指定："), this), "fraTime");
    auto *grid = new QGridLayout(fraTime);
    grid->setVerticalSpacing(2);
    const QStringList captions = {QStringLiteral("終日"), QStringLiteral("指定時間１"), QStringLiteral("指定時間２"),
                                  QStringLiteral("指定時間３")};
    // Radio 0 is all day and has no times; radios 1..3 each get a start/end pair in grid row i, so
    // element 0 of dtpTimeS and dtpTimeE is never created.
    for (int i = 0; i < 4; ++i) {
        optTime[size_t(i)] = named(new QRadioButton(captions[i], fraTime), QStringLiteral("optTime%1").arg(i));
        grid->addWidget(optTime[size_t(i)], i, 0);
        // Every toggle re-runs enableSlots, so only the chosen slot's times can be edited.
        connect(optTime[size_t(i)], &QRadioButton::toggled, this, [this] { enableSlots(); });
        if (i == 0)
            continue;
        QTimeEdit *&s = dtpTimeS[size_t(i)];
        QTimeEdit *&e = dtpTimeE[size_t(i)];
        s = named(new QTimeEdit(QTime(0, 0), fraTime), QStringLiteral("dtpTimeS%1").arg(i),
                  captions[i] + QStringLiteral("の開始"));
        e = named(new QTimeEdit(QTime(0, 0), fraTime), QStringLiteral("dtpTimeE%1").arg(i),
                  captions[i] + QStringLiteral("の終了"));
        s->setDisplayFormat(QStringLiteral("HH:mm"));
        e->setDisplayFormat(QStringLiteral("HH:mm"));
        // Start never passes end: moving one pulls the other along.
        connect(s, &QTimeEdit::timeChanged, e, [s, e] {
            if (s->time() > e->time())
                e->setTime(s->time());
        });
        // Each handler moves the other edit only in the direction that restores start ≤ end, so
        // the pair settles after one round. For example, with start at 09:00, setting end to 08:00
        // moves start to 08:00, and start's own handler then finds nothing to fix.
        connect(e, &QTimeEdit::timeChanged, s, [s, e] {
            if (e->time() < s->time())
                s->setTime(e->time());
        });
        grid->addWidget(s, i, 1);
        grid->addWidget(new QLabel(QStringLiteral("～"), fraTime), i, 2);
        grid->addWidget(e, i, 3);
    }
    grid->setColumnStretch(4, 1);
    // The explicit enableSlots call disables slots 1..3 whichever toggles have fired so far.
    optTime[0]->setChecked(true);
    enableSlots();
}

void SalesCriteriaPanel::enableSlots()
{
    for (int i = 1; i <= 3; ++i) {
        const bool on = optTime[size_t(i)]->isChecked();
        dtpTimeS[size_t(i)]->setEnabled(on);
        dtpTimeE[size_t(i)]->setEnabled(on);
    }
}

int SalesCriteriaPanel::Tab() const
{
    return sstSeach->currentIndex();
}

// Only the first four characters of the year entry are parsed, so an entry may carry text after
// the year; a non-numeric start gives 0.
int SalesCriteriaPanel::Year() const
{
    return cboYear->currentText().left(4).toInt();
}

std::array<bool, 13> SalesCriteriaPanel::TickedMonths() const
{
    std::array<bool, 13> ticked{};
    for (int m = 1; m <= 12; ++m)
        ticked[size_t(m)] = chkMonth[size_t(m)]->isChecked();
    return ticked;
}

// On the period tab the range is dtpDate[0]..dtpDate[1]; on the single-day tab, and also on the
// month tab, both From and To read dtpDate[2].
QDate SalesCriteriaPanel::From() const
{
    return dtpDate[Tab() == 1 ? 0 : 2]->date();
}

QDate SalesCriteriaPanel::To() const
{
    return dtpDate[Tab() == 1 ? 1 : 2]->date();
}

// The first checked slot radio wins; with all day checked, or nothing checked, this returns 0.
int SalesCriteriaPanel::Slot() const
{
    for (int i = 1; i <= 3; ++i)
        if (optTime[size_t(i)]->isChecked())
            return i;
    return 0;
}

// The month tab ignores the date pickers, and the other two tabs ignore the year and months.
ChartPeriods SalesCriteriaPanel::Periods() const
{
    if (Tab() == 0)
        return ChartMonthPeriods(Year(), TickedMonths());
    return ChartRangePeriods(From(), To());
}

// Only the chosen slot's times are read; the other slots keep their values but have no effect.
ChartTimeRange SalesCriteriaPanel::TimeRange() const
{
    const int slot = Slot();
    return slot == 0 ? ChartAllDay() : ChartSlot(dtpTimeS[size_t(slot)]->time(), dtpTimeE[size_t(slot)]->time());
}

void SalesCriteriaPanel::LoadSlotTimes()
{
    for (int i = 1; i <= 3; ++i) {
        // The end first, so that a stored start later than the stored end pulls the end along.
        dtpTimeE[size_t(i)]->setTime(ChartSlotTimeFromText(endPref(i)->get()));
        // Example: with a stored start of 18:00 and a stored end of 17:00, the end is set to 17:00
        // first, and setting the start to 18:00 then pushes the end to 18:00.
        dtpTimeS[size_t(i)]->setTime(ChartSlotTimeFromText(startPref(i)->get()));
    }
}

// All three slots are written back, including slots that are not chosen, in ChartSlotTimeText
// form.
void SalesCriteriaPanel::SaveSlotTimes() const
{
    for (int i = 1; i <= 3; ++i) {
        startPref(i)->set(ChartSlotTimeText(dtpTimeS[size_t(i)]->time()));
        endPref(i)->set(ChartSlotTimeText(dtpTimeE[size_t(i)]->time()));
    }
}

// Tests the screen point against each box's own rect; 0 when the pointer is over none of them,
// such as in the spacing between boxes.
int SalesCriteriaPanel::monthAt(const QPoint &globalPos) const
{
    for (int m = 1; m <= 12; ++m) {
        QCheckBox *box = chkMonth[size_t(m)];
        if (box->rect().contains(box->mapFromGlobal(globalPos)))
            return m;
    }
    return 0;
}

// Pressing a month clears the others and starts a drag; every month the drag passes is ticked.
bool SalesCriteriaPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only events of the twelve month boxes are handled here; anything else, including a null
    // watched object, goes to the base filter.
    auto *box = qobject_cast<QCheckBox *>(watched);
    const auto month = box ? std::find(chkMonth.begin() + 1, chkMonth.end(), box) : chkMonth.end();
    if (month == chkMonth.end())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Presses with other buttons fall through to the box's normal handling.
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            break;
        for (int m = 1; m <= 12; ++m)
            chkMonth[size_t(m)]->setChecked(false);
        box->setChecked(true);
        m_dragging = true;
        m_dragMonth = int(month - chkMonth.begin());
        // Returning true swallows the press, so the box never toggles itself, and a double click
        // acts as one more press.
        return true;
    case QEvent::MouseMove: {
        if (!m_dragging)
            break;
        const int over = monthAt(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        // Over a gap the event is still swallowed, but m_dragMonth is kept, so the next month
        // reached fills from the last month seen.
        if (over == 0)
            return true;
        // With fillSkipped, one move from 3 to 6 ticks months 3..6; without it, only 6 is ticked.
        // Moving back never unticks a month, so the selection only grows until the next press.
        const int from = m_fillSkipped ? std::min(over, m_dragMonth) : over;
        const int to = m_fillSkipped ? std::max(over, m_dragMonth) : over;
        for (int m = from; m <= to; ++m)
            chkMonth[size_t(m)]->setChecked(true);
        m_dragMonth = over;
        return true;
    }
    case QEvent::MouseButtonRelease:
        // A release ends the drag only if a press on a month started one; any other release goes
        // to the base filter.
        if (m_dragging) {
            m_dragging = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
