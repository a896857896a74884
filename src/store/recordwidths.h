#pragma once
// Widths in bytes of the customer record's text fields: what an input field may hold so that
// nothing typed is cut when the record is written.
namespace CustomerFieldWidth
{
constexpr int Tel = 14, NameKana = 30, Zip = 8, City = 50, Banchi = 46, Building = 40, Remarks = 50;
}
