/*
 * Builds the customer fields that the new-customer and detail windows share, and moves their texts
 * to and from CustomerFormFields. MakeCustomerEditors creates each widget as a child of the given
 * page. It equips each text field with the limits of its window, which is the detail window when
 * points are asked for. edits, fields and showFields then read and fill those widgets.
 * ConnectCustomerEditors wires the change notices, the postal-code button's enabled rule and both
 * look-ups.
 */
#include "customers/ui/customereditors.h"

#include "customers/ui/customerfieldedits.h"
#include "customers/ui/frmBuildingIn.h"
#include "customers/ui/postallookup.h"
#include "platform/ui/widgetnaming.h"
#include "store/ui/inputlayer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace
{

// The name is set before equipping because EquipCustomerField finds the field's row by object
// name, so each name passed here must match a row of the customer field table.
QLineEdit *field(QWidget *parent, const char *name, CustomerWindow window, Qt::InputMethodHints hints = Qt::ImhNone)
{
    auto *e = named(new QLineEdit(parent), name);
    if (hints != Qt::ImhNone)
        e->setInputMethodHints(hints);
    EquipCustomerField(e, window);
    return e;
}

} // namespace

CustomerEditors MakeCustomerEditors(QWidget *parent, const CustomerEditorOptions &o)
{
    CustomerEditors e;
    // Asking for points is what marks the detail window, and the byte limits of every text field
    // follow that choice.
    const CustomerWindow w = o.withPoints ? CustomerWindow::Detail : CustomerWindow::NewCustomer;
    e.txtTel = field(parent, "txtTel", w, Qt::ImhDialableCharactersOnly);
    e.txtNameKana = field(parent, "txtNameKana", w);
    e.txtZip = field(parent, "txtZip", w);
    e.cmdZip = named(new QPushButton(o.zipCaption, parent), "cmdZip", QStringLiteral("郵便番号の参照"));
    e.txtShiku = field(parent, "txtShiku", w);
    e.txtBanchi = field(parent, "txtBanchi", w);
    e.txtBuilding = field(parent, "txtBuilding", w);
    e.cmdBuilding =
        named(new QPushButton(QStringLiteral("参照(&S)"), parent), "cmdBuilding", QStringLiteral("マンション名の参照"));
    e.cboDouki = named(new QComboBox(parent), "cboDouki");
    e.cboDouki->addItems(o.motives);
    // Index -1 leaves the motive empty, the same state showFields gives a motive outside the list.
    e.cboDouki->setCurrentIndex(-1);
    e.optDM[0] = named(new QRadioButton(QStringLiteral("する"), parent), "optDM0", QStringLiteral("DM送付する"));
    e.optDM[1] = named(new QRadioButton(QStringLiteral("しない"), parent), "optDM1", QStringLiteral("DM送付しない"));
    // A fresh set of fields starts with direct mail sent, until "しない" is picked.
    e.optDM[0]->setChecked(true);
    e.txtEtc = field(parent, "txtEtc", w);
    if (o.withPoints) {
        // Points are a number of the record, not one of its texts: six digits at most.
        e.txtPoint = named(new QLineEdit(parent), "txtPoint");
        e.txtPoint->setInputMethodHints(Qt::ImhDigitsOnly);
        InputLayer::Equip(e.txtPoint, InputKind::InputMethodOff, 6);
    }
    return e;
}

// The text edits in the customer field table's order, which ShowCustomerTexts and
// ReadCustomerTexts rely on when they index the table. txtPoint is not part of it.
CustomerFieldEdits CustomerEditors::edits() const
{
    return {txtTel, txtNameKana, txtZip, txtShiku, txtBanchi, txtBuilding, txtEtc};
}

CustomerFormFields CustomerEditors::fields() const
{
    CustomerFormFields f;
    ReadCustomerTexts(edits(), f);
    // Only the detail window has txtPoint; elsewhere Points keeps the value a default
    // CustomerFormFields has.
    if (txtPoint)
        f.Points = txtPoint->text();
    f.Motive = cboDouki->currentIndex();
    // DmFlag is 1 only when "しない" is checked; any other state gives 0.
    f.DmFlag = optDM[1]->isChecked() ? 1 : 0;
    return f;
}

void CustomerEditors::showFields(const CustomerFormFields &f)
{
    ShowCustomerTexts(edits(), f);
    if (txtPoint)
        txtPoint->setText(f.Points);
    // An out-of-range motive shows as none: with five motives, a stored 7 or a -1 both give an
    // empty choice instead of a wrong entry.
    cboDouki->setCurrentIndex(f.Motive >= 0 && f.Motive < cboDouki->count() ? f.Motive : -1);
    // Any flag other than 1 checks "する", so a stored 2 shows as sending mail.
    optDM[f.DmFlag == 1 ? 1 : 0]->setChecked(true);
}

void ConnectCustomerEditors(QWidget *window, const CustomerEditors &e, QStringList &buildingList,
                            const std::function<void()> &changed)
{
    for (QLineEdit *edit : e.edits())
        QObject::connect(edit, &QLineEdit::textChanged, window, [changed] { changed(); });
    if (e.txtPoint)
        QObject::connect(e.txtPoint, &QLineEdit::textChanged, window, [changed] { changed(); });
    QObject::connect(e.cboDouki, &QComboBox::activated, window, [changed] { changed(); });

    // The postal-code button is usable while either the code or the city holds text to search
    // from. The lambda captures copies of the widget pointers, so it does not depend on `e` living
    // on.
    const auto zipRule = [e] { e.cmdZip->setEnabled(!e.txtZip->text().isEmpty() || !e.txtShiku->text().isEmpty()); };
    QObject::connect(e.txtZip, &QLineEdit::textChanged, window, zipRule);
    QObject::connect(e.txtShiku, &QLineEdit::textChanged, window, zipRule);
    // Run once so the button starts in the state the current texts call for.
    zipRule();

    QObject::connect(e.cmdZip, &QPushButton::clicked, window,
                     [e, window] { RunPostalLookup(e.txtZip, e.txtShiku, window); });
    // buildingList is captured by reference, so it must outlive the window's connections; each
    // look-up reads and extends that same list.
    QObject::connect(e.cmdBuilding, &QPushButton::clicked, window, [e, window, &buildingList] {
        RunBuildingLookup(window, buildingList, e.txtShiku->text(), e.txtBanchi->text(), e.txtBuilding);
    });
}
