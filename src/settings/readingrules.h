#pragma once
// How words of a menu name change their sound when they are joined into one dish name, where a
// dictionary of single words cannot know it: 天 + 丼 is ﾃﾝﾄﾞﾝ, not ﾃﾝﾄﾞﾝﾌﾞﾘ; 若 + 鶏 is ﾜｶﾄﾞﾘ;
// 小 + 海老 is ｺｴﾋﾞ, not ｼｮｳｴﾋﾞ.
#include <QString>

#include <vector>

// One word of a name as the analyser split it.
struct ReadingToken {
    QString surface;      // the word as written in the name
    QString reading;      // its sound in full-width katakana; for kana and ASCII the text itself
    QString partOfSpeech; // the analyser's main class (名詞, 助詞, 記号, ...); empty when unknown
};

// Rewrites the readings of the words of one name in place, each rule looking at a word and its
// neighbours:
// - 丼 after another word of the compound reads ﾄﾞﾝ (天丼, 焼肉丼); alone it stays ﾄﾞﾝﾌﾞﾘ;
// - a word that takes a voiced first sound when it ends a compound does so after another word
//   (若鶏 ﾜｶﾄﾞﾘ, 肉豆腐 ﾆｸﾄﾞｳﾌ, 手巻き寿司 ﾃﾏｷｽﾞｼ, あら汁 ｱﾗｼﾞﾙ), never at the start of the name,
//   after a particle (海老と豆腐) or after the polite お/ご (お汁粉);
// - 小 and 大 right before seafood read ｺ and ｵｵ (小海老 ｺｴﾋﾞ, 大トロ ｵｵﾄﾛ).
void ApplyCompoundRules(std::vector<ReadingToken> &tokens);

// The first kana of katakana text with its voiced sound (ト → ド, ハ → バ); text whose first kana
// has none is returned as it is.
QString VoiceFirstKana(const QString &katakana);
