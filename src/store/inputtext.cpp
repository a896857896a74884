/*
 * Normalises text typed into fields by input kind and measures it in CP932 bytes. With the input
 * method off, everything goes to half-width and every hyphen-like mark becomes "-"; for half-width
 * kana, kana become half-width katakana; for Japanese, only full-width digits and a hyphen after a
 * digit change. The other helpers find the first character CP932 cannot hold or that is not
 * single-byte, and decide whether an edit keeps within a byte limit.
 */
#include "store/inputtext.h"

#include "store/cp932.h"
#include "store/helpers.h"

namespace
{

bool isHyphenLike(QChar c)
{
    switch (c.unicode()) {
    case u'-':
    case 0xFF0D: // －
    case 0x2212: // −
    case 0x2010: // ‐
    case 0x2011: // ‑
    case 0x2012: // ‒
    case 0x2013: // –
    case 0x2014: // —
    case 0x2015: // ―
    case 0xFE63: // ﹣
    case 0x30FC: // ー
    case 0xFF70: // ｰ
        return true;
    default:
        return false;
    }
}

bool isFullWidthDigit(QChar c)
{
    return c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19;
}

QString numbersToAscii(const QString &text)
{
    // Long-vowel marks are in the hyphen list, so in this mode they become "-" too.
    QString out = ToHalfWidth(text);
    for (QChar &c : out) {
        if (isHyphenLike(c))
            c = QLatin1Char('-');
    }
    return out;
}

// In addresses and remarks only what is plainly a number changes: its digits, and a hyphen-like
// mark that follows a digit (the long-vowel mark after a kana stays a long-vowel mark).
QString digitsToAscii(const QString &text)
{
    QString out = text;
    for (int i = 0; i < out.size(); ++i) {
        // Full-width digits sit 0xFEE0 above ASCII: U+FF11 "１" becomes U+0031 "1". The hyphen test
        // reads the already converted previous character, so "１－２" becomes "1-2".
        if (isFullWidthDigit(out[i]))
            out[i] = QChar(char16_t(out[i].unicode() - 0xFEE0));
        else if (i > 0 && out[i - 1].isDigit() && out[i - 1].unicode() < 0x80 && isHyphenLike(out[i]))
            out[i] = QLatin1Char('-');
    }
    return out;
}

bool isSingleByteChar(QChar c)
{
    const char16_t u = c.unicode();
    // Printable ASCII and the half-width katakana block U+FF61–U+FF9F, each one byte in CP932.
    return (u >= 0x20 && u < 0x7f) || (u >= 0xff61 && u <= 0xff9f);
}

} // namespace

QString NormaliseInput(InputKind kind, const QString &text)
{
    switch (kind) {
    case InputKind::InputMethodOff:
        return numbersToAscii(text);
    case InputKind::HalfWidthKana:
        return KanaToHalfWidthKatakana(text);
    case InputKind::Japanese:
        return digitsToAscii(text);
    }
    return text;
}

QString FirstCharacterWithoutCp932(const QString &text)
{
    for (int i = 0; i < text.size();) {
        // A surrogate pair is taken as one character and always reported, since the width-2 branch
        // returns it without asking the codec.
        const int width = (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        const QString one = text.mid(i, width);
        // The codec writes "?" for what it cannot hold; a real "?" has its own byte.
        if (width == 2 || (one != QLatin1String("?") && ToCp932(one) == "?"))
            return one;
        i += width;
    }
    return {};
}

int StoredLength(const QString &text)
{
    return Cp932Length(text);
}

QString ReplacedText(const QString &text, int start, int length, const QString &insertion)
{
    // Out-of-range positions are clamped: in "abc", start 5 and length 2 become 3 and 0, so the
    // insertion is appended.
    start = qBound(0, start, int(text.size()));
    length = qBound(0, length, int(text.size()) - start);
    return text.left(start) + insertion + text.mid(start + length);
}

bool EditFitsLimit(const QString &before, const QString &after, int byteLimit)
{
    const int bytes = StoredLength(after);
    // An edit over the limit is still allowed when it does not grow the stored length: with a
    // limit of 10, going from 12 to 11 bytes passes, so text already too long can be shortened.
    return bytes <= byteLimit || bytes <= StoredLength(before);
}

QString FirstCharacterNotHalfWidth(const QString &normalised)
{
    for (int i = 0; i < normalised.size(); ++i) {
        if (!isSingleByteChar(normalised[i])) {
            const int width = normalised[i].isHighSurrogate() && i + 1 < normalised.size() ? 2 : 1;
            return normalised.mid(i, width);
        }
    }
    return {};
}
