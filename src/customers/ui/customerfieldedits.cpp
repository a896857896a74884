#include "customers/ui/customerfieldedits.h"

#include "store/ui/inputlayer.h"

#include <QLineEdit>

void EquipCustomerField(QLineEdit *edit, CustomerWindow window)
{
    // Limits count the bytes of the record field, so a typed value is never cut when stored;
    // values loaded from the file are shown whole whatever their length.
    const CustomerFieldRow &row = *CustomerFieldNamed(edit->objectName().toLatin1().constData());
    InputLayer::Equip(edit, row.kind, CustomerFieldLimit(row, window));
}

void ShowCustomerTexts(const CustomerFieldEdits &edits, const CustomerFields &fields)
{
    for (size_t i = 0; i < edits.size(); ++i) {
        if (edits[i])
            edits[i]->setText(fields.*CustomerFieldTable()[i].text);
    }
}

void ReadCustomerTexts(const CustomerFieldEdits &edits, CustomerFields &fields)
{
    for (size_t i = 0; i < edits.size(); ++i) {
        if (edits[i])
            fields.*CustomerFieldTable()[i].text = edits[i]->text();
    }
}
