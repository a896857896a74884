#pragma once
// The customer's text fields of a window as the customer field table describes them: equipped
// with their kind and limit, filled from and read into the fields' texts.
#include "customers/customerfields.h"

#include <array>

class QLineEdit;

// A window's line edits in the table's order; nullptr where the window has no such field or
// keeps it out of the exchange (the order window's phone number).
using CustomerFieldEdits = std::array<QLineEdit *, kCustomerTextFields>;

// Equips `edit`, named after its row, with the row's input kind and the window's byte limit.
void EquipCustomerField(QLineEdit *edit, CustomerWindow window);
void ShowCustomerTexts(const CustomerFieldEdits &edits, const CustomerFields &fields);
void ReadCustomerTexts(const CustomerFieldEdits &edits, CustomerFields &fields);
