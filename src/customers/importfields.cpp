#include "customers/importfields.h"

#include "customers/customerfields.h"

namespace ImportFields
{

namespace
{

// The phone book's fields are cleaned up as the customer import cleans up the same fields.
QString asImported(const char *control, const QString &cell)
{
    return CleanedCustomerText(*CustomerFieldNamed(control), cell, CustomerWindow::Import);
}

} // namespace

QString Name(const QString &cell)
{
    return asImported("txtNameKana", cell);
}

QString Zip(const QString &cell)
{
    return asImported("txtZip", cell);
}

QString Tel(const QString &cell)
{
    return asImported("txtTel", cell);
}

bool IsPhoneNumber(const QString &tel, int width)
{
    if (tel.isEmpty() || tel.size() > width)
        return false;
    for (QChar c : tel) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace ImportFields
