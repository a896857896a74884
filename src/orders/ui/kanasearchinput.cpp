/*
 * Checks kana search input by turning it into half-width katakana and refusing any character the
 * kana keypad has no code for. An empty text is accepted as it is.
 */
#include "orders/ui/kanasearchinput.h"

#include "platform/ui/kanakeypad.h"
#include "settings/menureading.h"
#include "store/helpers.h"

QString KanaSearchValidator::Normalised(const QString &text)
{
    const QString half = KanaToHalfWidthKatakana(ToHalfWidth(text));
    for (QChar ch : half) {
        // One character without a keypad code refuses the whole text.
        if (KanaKeypad::CodeOf(ch) < 0)
            return {};
    }
    return half;
}

QValidator::State KanaSearchValidator::validate(QString &input, int &pos) const
{
    if (input.isEmpty())
        return Acceptable;
    const QString half = Normalised(input);
    if (half.isEmpty())
        return Invalid;
    // A voiced kana becomes two half-width characters: the cursor moves with what it follows.
    pos = int(Normalised(input.left(pos)).size());
    input = half;
    return Acceptable;
}
