/*
 * Implements the board editor's slot arithmetic and its conversions between slots, drag text and
 * saved tables. Buttons are numbered from 1 and run row by row across kColumns columns, and every
 * slot helper uses that numbering. Save is the only function that writes the file.
 */
#include "settings/menuboardlayout.h"

#include "store/numbertext.h"
#include "store/settingfiles.h"

#include <QLocale>
#include <QStringList>

#include <utility>

namespace MenuBoardLayout
{

// Example: button 7 is row (7−1)/5+1 = 2 and column (7−1)%5+1 = 2.
int RowOf(int k)
{
    return (k - 1) / kColumns + 1;
}

int ColumnOf(int k)
{
    return (k - 1) % kColumns + 1;
}

QString CutCaption(const QString &text, int k)
{
    // Button 6 starts row 2, so its caption keeps 6 characters; button 7 keeps 3.
    return text.left(ColumnOf(k) == 1 ? 6 : 3);
}

bool IsEmptyName(const MenuBoardSlot &slot)
{
    // A board never saved holds blank board; they are as empty as "00000".
    return slot.BoardMenuName == kEmpty || slot.BoardMenuName.isEmpty();
}

QString ShownCaption(const MenuBoardSlot &slot)
{
    return slot.BoardCaption == kEmpty ? QString() : slot.BoardCaption;
}

void Assign(Slots &board, int k, const QString &name, qint64 price, const QString &caption)
{
    board[k] = {name, price, CutCaption(caption, k)};
}

void EmptySlot(Slots &board, int k)
{
    // An emptied slot holds the mark in both name and caption and a zero price, which is the form
    // Save writes.
    board[k] = {kEmpty, 0, kEmpty};
}

void EmptyRow(Slots &board, int row)
{
    // Row r covers buttons (r−1)·5+1 to r·5, so row 2 is buttons 6..10.
    for (int c = 1; c <= kColumns; ++c)
        EmptySlot(board, (row - 1) * kColumns + c);
}

void ExchangeRows(Slots &board, int rowA, int rowB)
{
    for (int c = 1; c <= kColumns; ++c)
        std::swap(board[(rowA - 1) * kColumns + c], board[(rowB - 1) * kColumns + c]);
}

QString ItemTag(const MenuEntry &entry)
{
    // The price is written as plain currency text, and ParseDrop hands it back as priceText.
    return entry.MenuName + QLatin1Char('\t') + CurrencyPlainText(entry.Price) + QLatin1Char('\t') + entry.MenuKana;
}

std::optional<DroppedItem> ParseDrop(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('\t'));
    // An empty reading is accepted; only the name and the price must be present.
    if (parts.size() != 3 || parts.at(0).isEmpty() || parts.at(1).isEmpty())
        return std::nullopt;
    return DroppedItem{parts.at(0), parts.at(1)};
}

QString PriceText(qint64 currency)
{
    // Whole yen, rounded half away from zero as the currency display does.
    const qint64 yen = (currency >= 0 ? currency + 5000 : currency - 5000) / 10000;
    // Example: 12,795,000 gives (12,795,000+5,000)/10,000 = 1280, shown with English grouping as
    // "1,280"; −15,000 gives −2.
    return QLocale(QLocale::English).toString(yen);
}

QString TreeItemText(const MenuEntry &entry)
{
    return entry.MenuName + QStringLiteral(" (¥") + PriceText(entry.Price) + QLatin1Char(')');
}

bool Save(const Slots &working, SettingTables &tables)
{
    // The whole array is copied, including slots past kButtons, but only slots 1..kButtons get the
    // empty marks.
    tables.MenuBoard = working;
    for (int k = 1; k <= kButtons; ++k) {
        MenuBoardSlot &s = tables.MenuBoard[k];
        if (s.BoardMenuName.isEmpty())
            s.BoardMenuName = kEmpty;
        if (s.BoardCaption.isEmpty())
            s.BoardCaption = kEmpty;
    }
    return SaveMenuBoard(tables);
}

} // namespace MenuBoardLayout
