#pragma once
// The reading typed into a kana search box: hiragana and full-width katakana become the
// half-width katakana the readings are kept in; anything that is not kana is refused.
#include <QValidator>

class KanaSearchValidator : public QValidator
{
  public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
    // The text as the search takes it, or the empty text when it holds anything but kana.
    static QString Normalised(const QString &text);
};
