#include "store/compositionsound.h"

#include "store/helpers.h"
#include "store/inputtext.h"

#include <QRegularExpression>

#include <algorithm>

namespace
{

bool isKana(QChar c)
{
    return c.script() == QChar::Script_Hiragana || c.script() == QChar::Script_Katakana || c == u'ー' || c == u'ｰ' ||
           c == u'ﾞ' || c == u'ﾟ';
}

// Kana and ASCII bring their own sound; a word made of them needs no composition to be read.
bool soundsAsWritten(const QString &text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return isKana(c) || (c.unicode() >= 0x20 && c.unicode() < 0x7f); });
}

// One spelling for comparing sounds: half-width katakana, ASCII as it is.
QString comparable(const QString &text)
{
    return KanaToHalfWidthKatakana(ToHalfWidth(text));
}

// Whether `next` can come from `typed` by one key: a key adds one kana, or turns the romaji letters
// at the end into kana (ky → きゃ), or takes characters away. A hiragana word that jumps further
// ahead (すず → すずしい) is a prediction the input method shows, not typing.
bool followsTyping(const QString &typed, const QString &next)
{
    if (typed.isEmpty())
        return true;
    qsizetype common = 0;
    while (common < typed.size() && common < next.size() && typed.at(common) == next.at(common))
        ++common;
    qsizetype romaji = 0;
    while (romaji < typed.size() && typed.at(typed.size() - 1 - romaji).unicode() < 0x80)
        ++romaji;
    return next.size() - common <= qMax<qsizetype>(1, romaji + 1);
}

} // namespace

bool IsTypedComposition(const QString &preedit)
{
    if (preedit.isEmpty())
        return false;
    return std::all_of(preedit.begin(), preedit.end(), [](QChar c) {
        return c.script() == QChar::Script_Hiragana || c == u'ー' || (c.unicode() >= 0x21 && c.unicode() < 0x7f);
    });
}

bool SoundFitsWord(const QString &word, const QString &sound)
{
    const QString heard = comparable(sound);
    const QString written = comparable(word);
    if (heard.isEmpty() || !soundsAsWritten(heard))
        return false;
    // A romaji letter the input method had not yet turned into kana: the typing was unfinished.
    static const QRegularExpression romaji(QStringLiteral("[a-z]"));
    if (heard.contains(romaji) && !written.contains(romaji))
        return false;
    // The word as a pattern: its kana and ASCII literally, every other run as "one sound or more".
    QString pattern = QStringLiteral("^");
    QString literal;
    bool inOther = false;
    for (QChar c : written) {
        if (soundsAsWritten(QString(c))) {
            literal += c;
            inOther = false;
            continue;
        }
        if (!inOther) {
            pattern += QRegularExpression::escape(literal) + QStringLiteral(".+");
            literal.clear();
            inOther = true;
        }
    }
    pattern += QRegularExpression::escape(literal) + QLatin1Char('$');
    return QRegularExpression(pattern).match(heard).hasMatch();
}

void CompositionSound::composing(const QString &preedit)
{
    // Kanji and katakana candidates leave the typing as it was; a hiragana one is a word of its
    // own sound, and committing a word it cannot be the sound of is caught on commit.
    if (IsTypedComposition(preedit) && followsTyping(m_typed, preedit))
        m_typed = preedit;
}

QString CompositionSound::committed(const QString &text)
{
    QString sound;
    if (soundsAsWritten(text))
        sound = text;
    else if (SoundFitsWord(text, m_typed))
        sound = m_typed;
    reset();
    return sound;
}

void CompositionSound::reset()
{
    m_typed.clear();
}

CommittedWordSound SoundOfCommittedWord(const QString &word, const QString &typed,
                                        const std::function<QString(const QString &)> &reading)
{
    if (typed.isEmpty() || soundsAsWritten(word))
        return {typed, false};
    const QString read = reading ? reading(word) : QString();
    const QString heard = comparable(typed);
    const QString readAs = comparable(read);
    if (!readAs.isEmpty() && soundsAsWritten(readAs))
        return {readAs.size() > heard.size() && readAs.startsWith(heard) ? read : typed, false};
    // Each kanji has a sound of one kana or more, and a name rarely reads with no more kana than
    // it has characters; a sound that short was most likely cut off by a prediction.
    return {typed, typed.size() <= word.size()};
}
