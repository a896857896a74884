#pragma once
// What a text field accepts, by the kind of text it holds. Input methods on Linux cannot be
// switched per field, so whatever the staff's input method commits is turned here into what the
// field stores: numbers in ASCII, readings in half-width katakana, everything in CP932.
#include <QString>

enum class InputKind {
    InputMethodOff, // numbers, phone numbers, postal codes, prices, quantities, points
    HalfWidthKana,  // readings: ﾅﾏｴ, ﾌﾘｶﾞﾅ, searches by reading
    Japanese,       // names, addresses, remarks
};

// Half-width katakana of kana text, hiragana included; ASCII and half-width characters stay as
// they are ("てんぷら" -> "ﾃﾝﾌﾟﾗ").
QString KanaToHalfWidthKatakana(const QString &text);

// Committed text as the field of that kind stores it.
// - InputMethodOff: full-width digits, letters and signs become ASCII; every hyphen-like mark
//   (－ − ‐ ‑ ー and the dashes) becomes "-"; the ideographic blank becomes " ".
// - HalfWidthKana: hiragana and full-width katakana (voiced marks included) become half-width
//   katakana; full-width letters, digits and blanks become ASCII.
// - Japanese: full-width digits become ASCII, and a hyphen-like mark right after a digit
//   becomes "-" ("１－２－３" -> "1-2-3", "３ー５" -> "3-5"); everything else stays as typed.
QString NormaliseInput(InputKind kind, const QString &text);

// The first character (a whole surrogate pair where there is one) that CP932 cannot hold, or the
// empty text when every character can be stored.
QString FirstCharacterWithoutCp932(const QString &text);
// Every character of the text has a CP932 form.
inline bool IsCp932Representable(const QString &text)
{
    return FirstCharacterWithoutCp932(text).isEmpty();
}

// Bytes the text takes in a record field (CP932: a full-width character counts 2).
int StoredLength(const QString &text);

// The text with `length` characters from `start` replaced by `insertion` (what a field holds
// after typing over a selection or at the cursor).
QString ReplacedText(const QString &text, int start, int length, const QString &insertion);

// Whether an edit may land in a field that stores at most `byteLimit` bytes: what results fits,
// or the edit does not make an already longer value (loaded whole from the file) any longer.
bool EditFitsLimit(const QString &before, const QString &after, int byteLimit);

// The characters of the text a half-width katakana field cannot hold even after normalising
// (kanji and other double-byte characters); empty when it can hold all of them.
QString FirstCharacterNotHalfWidth(const QString &normalised);
