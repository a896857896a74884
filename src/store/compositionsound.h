#pragma once
// The sound of a word written with an input method. The input method commits the converted word
// only (鈴木); the kana the staff typed before converting (すずき) is seen only in the composition
// it showed while they typed. Candidates and predictions shown after that (テンプレート while
// paging to 天ぷらそば) are not what was typed and are not taken as the sound.
#include <QString>

#include <functional>

class CompositionSound
{
  public:
    // A composition the input method shows.
    void composing(const QString &preedit);
    // The text committed; returns the sound of it when the kana typed for it is known and
    // matches the committed word, else the empty text (a prediction longer than what was typed,
    // or a word whose sound was never seen). The committed text itself when it is kana.
    QString committed(const QString &text);
    void reset();

  private:
    QString m_typed; // the kana composition as typed, before any conversion
};

// Whether `sound` (kana) can be the reading of `word`: every kana part of the word is found in
// the sound in order, a word starting or ending with kana starts or ends the sound with it, and
// each run of other characters has at least one sound of its own. "天ぷらそば" fits
// "てんぷらそば" but not the prefix "てんぷ".
bool SoundFitsWord(const QString &word, const QString &sound);

// The composition while the staff are still writing the sound of a word: hiragana, the long-vowel
// mark, maybe a romaji letter not yet turned into kana.
bool IsTypedComposition(const QString &preedit);

// The sound to keep for a word the input method committed, once the typed kana is known. Qt is
// told the same for a conversion (すずき, space: 鈴木) and for a prediction picked after typing only
// its beginning (すず, Tab: 鈴木): a kana composition, then the word. Only the word's reading tells
// them apart, so a word with kanji is read: a reading that is longer than the typed kana and starts
// with it means a prediction, and the reading is the sound. Any other reading leaves the typed kana,
// which knows names the analyser reads otherwise (東海林 typed しょうじ).
struct CommittedWordSound {
    QString sound;
    // No reading could be had, and the typed kana is no longer than the word: most likely only
    // the beginning of its sound.
    bool doubtful = false;
};
CommittedWordSound SoundOfCommittedWord(const QString &word, const QString &typed,
                                        const std::function<QString(const QString &)> &reading);
