// The sound changes of joined words: 丼 at the end of a compound, voiced first sounds, and the
// size words before seafood, on words as the analyser splits them and on whole names.
#include <gtest/gtest.h>

#include "settings/menureading.h"
#include "settings/readingrules.h"

namespace
{

ReadingToken Noun(const char *surface, const char *reading)
{
    return {QString::fromUtf8(surface), QString::fromUtf8(reading), QStringLiteral("名詞")};
}

ReadingToken Particle(const char *surface)
{
    const QString s = QString::fromUtf8(surface);
    return {s, s, QStringLiteral("助詞")};
}

ReadingToken Prefix(const char *surface, const char *reading)
{
    return {QString::fromUtf8(surface), QString::fromUtf8(reading), QStringLiteral("接頭詞")};
}

QString Joined(std::vector<ReadingToken> tokens)
{
    ApplyCompoundRules(tokens);
    QString out;
    for (const ReadingToken &t : tokens)
        out += t.reading;
    return out;
}

QString Read(const char *name)
{
    MenuReader reader({QStringLiteral(SORANOWA_MECAB_DICDIR), QStringLiteral(SORANOWA_MENUWORDS_DIC)});
    return reader.read(QString::fromUtf8(name)).kana;
}

} // namespace

TEST(ReadingRules, DonburiEndingACompoundReadsDon)
{
    EXPECT_EQ(Joined({Noun("焼肉", "ヤキニク"), Noun("丼", "ドンブリ")}), QStringLiteral("ヤキニクドン"));
    EXPECT_EQ(Joined({Noun("三", "サン"), Noun("色", "ショク"), Noun("丼", "ドンブリ")}),
              QStringLiteral("サンショクドン"));
    // Alone, or after a particle, the bowl is a bowl.
    EXPECT_EQ(Joined({Noun("丼", "ドンブリ")}), QStringLiteral("ドンブリ"));
    EXPECT_EQ(Joined({Noun("丼", "ドンブリ"), Particle("の"), Noun("蓋", "フタ")}), QStringLiteral("ドンブリのフタ"));
    EXPECT_EQ(Joined({Noun("鮭", "サケ"), Particle("と"), Noun("丼", "ドンブリ")}), QStringLiteral("サケとドンブリ"));
}

TEST(ReadingRules, FinalWordsOfACompoundTakeTheVoicedSound)
{
    EXPECT_EQ(Joined({Prefix("若", "ワカ"), Noun("鶏", "トリ")}), QStringLiteral("ワカドリ"));
    EXPECT_EQ(Joined({Prefix("若", "ワカ"), Noun("鶏の唐揚げ", "トリノカラアゲ")}),
              QStringLiteral("ワカドリノカラアゲ"));
    EXPECT_EQ(Joined({Noun("肉", "ニク"), Noun("豆腐", "トウフ")}), QStringLiteral("ニクドウフ"));
    EXPECT_EQ(Joined({Noun("芋", "イモ"), Noun("焼酎", "ショウチュウ")}), QStringLiteral("イモジョウチュウ"));
    EXPECT_EQ(Joined({Noun("本格", "ホンカク"), Noun("焼酎", "ショウチュウ")}), QStringLiteral("ホンカクショウチュウ"));
    EXPECT_EQ(
        Joined({Noun("一夜", "イチヤ"), {QStringLiteral("干し"), QStringLiteral("ホシ"), QStringLiteral("動詞")}}),
        QStringLiteral("イチヤボシ"));
    // The first word of a name, a word after a particle and a word after the polite prefix keep
    // their own sound.
    EXPECT_EQ(Joined({Noun("鶏", "トリ"), Noun("そぼろ", "ソボロ")}), QStringLiteral("トリソボロ"));
    EXPECT_EQ(Joined({Noun("海老", "エビ"), Particle("と"), Noun("豆腐", "トウフ")}), QStringLiteral("エビとトウフ"));
    EXPECT_EQ(Joined({Prefix("お", "オ"), Noun("汁", "シル")}), QStringLiteral("オシル"));
    // A space ends the compound; a word read another way is not one of these words.
    EXPECT_EQ(Joined({Noun("肉", "ニク"),
                      {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("記号")},
                      Noun("豆腐", "トウフ")}),
              QStringLiteral("ニク トウフ"));
    EXPECT_EQ(Joined({Noun("親", "オヤ"), Noun("鶏", "ニワトリ")}), QStringLiteral("オヤニワトリ"));
}

TEST(ReadingRules, SizeWordsBeforeSeafoodReadKoAndOo)
{
    EXPECT_EQ(Joined({Noun("小", "ショウ"), Noun("海老", "エビ")}), QStringLiteral("コエビ"));
    EXPECT_EQ(Joined({Noun("大", "ダイ"), Noun("海老天丼", "エビテンドン")}), QStringLiteral("オオエビテンドン"));
    EXPECT_EQ(Joined({Noun("大", "ダイ"), Noun("トロ", "トロ")}), QStringLiteral("オオトロ"));
    // Before anything else the size word keeps its reading, and so does one that ends the name.
    EXPECT_EQ(Joined({Noun("大", "ダイ"), Noun("ライス", "ライス")}), QStringLiteral("ダイライス"));
    EXPECT_EQ(Joined({Noun("海老", "エビ"), Noun("小", "ショウ")}), QStringLiteral("エビショウ"));
}

TEST(ReadingRules, VoicedFirstKana)
{
    EXPECT_EQ(VoiceFirstKana(QStringLiteral("トリ")), QStringLiteral("ドリ"));
    EXPECT_EQ(VoiceFirstKana(QStringLiteral("カニ")), QStringLiteral("ガニ"));
    EXPECT_EQ(VoiceFirstKana(QStringLiteral("シル")), QStringLiteral("ジル"));
    EXPECT_EQ(VoiceFirstKana(QStringLiteral("ツケ")), QStringLiteral("ヅケ"));
    EXPECT_EQ(VoiceFirstKana(QStringLiteral("ヒタシ")), QStringLiteral("ビタシ"));
    EXPECT_EQ(VoiceFirstKana(QStringLiteral("ホシ")), QStringLiteral("ボシ"));
    // Kana without a voiced form, already voiced, or the half-voiced パ stay as they are.
    for (const char *same : {"アジ", "ナス", "ガニ", "パン", "ッ", "ヂ", ""})
        EXPECT_EQ(VoiceFirstKana(QString::fromUtf8(same)), QString::fromUtf8(same)) << same;
}

TEST(ReadingRules, WholeNamesThroughTheReader)
{
    EXPECT_EQ(Read("小海老の天ぷら"), QString::fromUtf8("ｺｴﾋﾞﾉﾃﾝﾌﾟﾗ"));
    EXPECT_EQ(Read("若鶏の唐揚げ"), QString::fromUtf8("ﾜｶﾄﾞﾘﾉｶﾗｱｹﾞ"));
    EXPECT_EQ(Read("肉豆腐"), QString::fromUtf8("ﾆｸﾄﾞｳﾌ"));
    EXPECT_EQ(Read("焼肉丼"), QString::fromUtf8("ﾔｷﾆｸﾄﾞﾝ"));
    EXPECT_EQ(Read("丼"), QString::fromUtf8("ﾄﾞﾝﾌﾞﾘ"));
    EXPECT_EQ(Read("豆腐サラダ"), QString::fromUtf8("ﾄｳﾌｻﾗﾀﾞ"));
    EXPECT_EQ(Read("米焼酎"), QString::fromUtf8("ｺﾒｼﾞｮｳﾁｭｳ"));
    EXPECT_EQ(Read("本格焼酎"), QString::fromUtf8("ﾎﾝｶｸｼｮｳﾁｭｳ"));
}

TEST(ReadingRules, UnknownWordsArePiecedTogetherAndMarked)
{
    MenuReader reader({QStringLiteral(SORANOWA_MECAB_DICDIR), QStringLiteral(SORANOWA_MENUWORDS_DIC)});
    const MenuReadingResult known = reader.read(QString::fromUtf8("天丼"));
    EXPECT_FALSE(known.needsLook);
    // 淋鶏 is no word of either dictionary: 鶏 is read on its own, 淋 is unknown even alone.
    const MenuReadingResult pieced = reader.read(QString::fromUtf8("淋鶏焼き"));
    EXPECT_TRUE(pieced.needsLook);
    EXPECT_EQ(pieced.kana, QString::fromUtf8("ﾄﾘﾔｷ"));
    // A character nobody knows is left out, and the reading still says it needs a look.
    const MenuReadingResult unknownCharacter = reader.read(QString::fromUtf8("𩸽定食"));
    EXPECT_TRUE(unknownCharacter.needsLook);
    EXPECT_EQ(reader.reading(QString::fromUtf8("𩸽")), std::nullopt);
    EXPECT_TRUE(reader.read(QString::fromUtf8("𩸽")).needsLook);
}
