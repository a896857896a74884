// What each kind of field makes of committed text, and the CP932 and byte-limit rules.
#include <gtest/gtest.h>

#include "store/compositionsound.h"
#include "store/cp932.h"
#include "store/inputtext.h"

namespace
{

struct Case {
    const char *typed;
    const char *stored;
};

void expectAll(InputKind kind, std::initializer_list<Case> cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(NormaliseInput(kind, QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored)) << c.typed;
}

} // namespace

TEST(InputText, NumberFieldsTakeFullWidthDigitsLettersAndHyphensAsAscii)
{
    expectAll(InputKind::InputMethodOff, {
                                             {"０３９８７６０００１", "0398760001"},
                                             {"０３－１２３４－５６７８", "03-1234-5678"},
                                             {"０３−１２３４‐５６７８", "03-1234-5678"},
                                             {"０３ー１２３４‑５６７８", "03-1234-5678"},
                                             {"１５４ｰ０００１", "154-0001"},
                                             {"１，２００", "1,200"},
                                             {"ＡＢｃ　１", "ABc 1"},
                                             {"03-1234", "03-1234"},
                                             // Kana is no number: left for the field's own check.
                                             {"す", "す"},
                                         });
}

TEST(InputText, KanaFieldsTakeHiraganaAndKatakanaAsHalfWidthKatakana)
{
    expectAll(InputKind::HalfWidthKana, {
                                            {"すずき", "ｽｽﾞｷ"},
                                            {"スズキ", "ｽｽﾞｷ"},
                                            {"ぱぴぷぺぽ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
                                            {"ヴァイオリン", "ｳﾞｧｲｵﾘﾝ"},
                                            {"らーめん", "ﾗｰﾒﾝ"},
                                            {"やまだ　たろう", "ﾔﾏﾀﾞ ﾀﾛｳ"},
                                            {"ＡＢＣ１", "ABC1"},
                                            {"ｽｽﾞｷ", "ｽｽﾞｷ"},
                                        });
    EXPECT_TRUE(
        FirstCharacterNotHalfWidth(NormaliseInput(InputKind::HalfWidthKana, QStringLiteral("すずき"))).isEmpty());
    EXPECT_EQ(FirstCharacterNotHalfWidth(NormaliseInput(InputKind::HalfWidthKana, QStringLiteral("鈴き"))),
              QStringLiteral("鈴"));
}

TEST(InputText, JapaneseFieldsChangeOnlyWhatIsPlainlyANumber)
{
    expectAll(InputKind::Japanese, {
                                       {"１－２－３", "1-2-3"},
                                       {"３ー５　３０５号室", "3-5　305号室"},
                                       {"ラーメン", "ラーメン"},
                                       {"ＡＢＣマンション", "ＡＢＣマンション"},
                                       {"－１", "－1"},
                                       {"西新宿", "西新宿"},
                                   });
}

TEST(InputText, CharactersWithoutCp932FormAreNamed)
{
    EXPECT_EQ(FirstCharacterWithoutCp932(QString::fromUtf8("ほっけ𩸽定食")), QString::fromUtf8("𩸽"));
    EXPECT_EQ(FirstCharacterWithoutCp932(QString::fromUtf8("温泉♨")), QString::fromUtf8("♨"));
    EXPECT_EQ(FirstCharacterWithoutCp932(QString::fromUtf8("ok😀")), QString::fromUtf8("😀"));
    // Every character CP932 holds passes, a real "?" and Windows' own mappings included.
    for (const char *fine : {"鈴木", "ｽｽﾞｷ", "?", "①～髙", "¥100", "03-1234"})
        EXPECT_TRUE(IsCp932Representable(QString::fromUtf8(fine))) << fine;
    EXPECT_TRUE(IsCp932Representable(QString()));
}

TEST(InputText, LimitsCountStoredBytesAndLetLongLoadedValuesShrink)
{
    EXPECT_EQ(StoredLength(QString::fromUtf8("ｽｽﾞｷ")), 4);
    EXPECT_EQ(StoredLength(QString::fromUtf8("鈴木1")), 5);
    EXPECT_EQ(ReplacedText(QStringLiteral("abcdef"), 2, 2, QStringLiteral("X")), QStringLiteral("abXef"));
    EXPECT_EQ(ReplacedText(QStringLiteral("abc"), 9, 4, QStringLiteral("X")), QStringLiteral("abcX"));

    const QString eight = QStringLiteral("15400012");
    EXPECT_TRUE(EditFitsLimit(QStringLiteral("1540001"), eight, 8));
    EXPECT_FALSE(EditFitsLimit(eight, eight + QLatin1Char('3'), 8));
    // A full-width character needs two free bytes.
    EXPECT_FALSE(EditFitsLimit(QStringLiteral("1234567"), QString::fromUtf8("1234567あ"), 8));
    // A value loaded longer than the limit may be shortened or kept as long, never lengthened.
    const QString loaded = QString::fromUtf8("西新宿一丁目二番三号ｻﾝﾌﾟﾗｻﾞ西新宿305");
    EXPECT_GT(StoredLength(loaded), 25);
    EXPECT_TRUE(EditFitsLimit(loaded, loaded.chopped(1), 25));
    EXPECT_TRUE(EditFitsLimit(loaded, loaded.chopped(1) + QLatin1Char('6'), 25));
    EXPECT_FALSE(EditFitsLimit(loaded, loaded + QLatin1Char('6'), 25));
}

TEST(InputText, TheSoundOfAWordIsTheKanaTypedForIt)
{
    CompositionSound sound;
    // Written whole, converted with space.
    for (const char *p : {"す", "すz", "すず", "すずき", "鈴木"})
        sound.composing(QString::fromUtf8(p));
    EXPECT_EQ(sound.committed(QString::fromUtf8("鈴木")), QString::fromUtf8("すずき"));

    // A prediction taken after three kana: a katakana candidate passed on the way is no sound,
    // and the prefix typed cannot be the sound of the longer word committed.
    for (const char *p : {"て", "てn", "てん", "てんp", "てんぷ", "テンプレート", "天ぷらそば"})
        sound.composing(QString::fromUtf8(p));
    EXPECT_TRUE(sound.committed(QString::fromUtf8("天ぷらそば")).isEmpty());

    // Kana words are their own sound; a word after a commit starts from nothing.
    sound.composing(QString::fromUtf8("すずき"));
    EXPECT_EQ(sound.committed(QString::fromUtf8("スズキ")), QString::fromUtf8("スズキ"));
    EXPECT_TRUE(sound.committed(QString::fromUtf8("田中")).isEmpty());
}

TEST(InputText, ASoundFitsAWordOnlyWhenItsKanaAgree)
{
    struct Fit {
        const char *word;
        const char *sound;
        bool fits;
    };
    for (const Fit &f : std::initializer_list<Fit>{
             {"天ぷらそば", "てんぷらそば", true},
             {"天ぷらそば", "てんぷ", false},
             {"天ぷらそば", "テンプラソバ", true},
             {"若鶏の唐揚げ", "わかどりのからあげ", true},
             {"若鶏の唐揚げ", "わかどりのから", false},
             {"鈴木", "すずき", true},
             {"鈴木", "すずk", false},
             {"カツ丼", "かつどん", true},
             {"カツ丼", "かつ", false},
             {"鈴木", "", false},
         })
        EXPECT_EQ(SoundFitsWord(QString::fromUtf8(f.word), QString::fromUtf8(f.sound)), f.fits)
            << f.word << " / " << f.sound;
}

TEST(InputText, APredictionIsToldFromAConversionByTheReadingOfTheWord)
{
    const auto analyser = [](const QString &word) {
        if (word == QString::fromUtf8("鈴木"))
            return QString::fromUtf8("スズキ");
        if (word == QString::fromUtf8("東海林"))
            return QString::fromUtf8("トウカイリン");
        return QString();
    };
    struct Case {
        const char *word;
        const char *typed;
        const char *sound;
        bool doubtful;
    };
    for (const Case &c : std::initializer_list<Case>{
             {"鈴木", "すず", "スズキ", false},         // the reading goes on from the typed kana
             {"鈴木", "すずき", "すずき", false},       // typed whole
             {"東海林", "しょうじ", "しょうじ", false}, // a name the analyser reads otherwise
             {"東海林", "とう", "トウカイリン", false},
             {"鈴代", "すず", "すず", true},            // unknown, and the kana as short as the word
             {"小鳥遊", "たかなし", "たかなし", false}, // unknown, typed whole
             {"すずき", "すずき", "すずき", false},
             {"鈴木", "", "", false},
         }) {
        const CommittedWordSound got =
            SoundOfCommittedWord(QString::fromUtf8(c.word), QString::fromUtf8(c.typed), analyser);
        EXPECT_EQ(got.sound, QString::fromUtf8(c.sound)) << c.word << " / " << c.typed;
        EXPECT_EQ(got.doubtful, c.doubtful) << c.word << " / " << c.typed;
    }

    // Predictions shown in hiragana are not taken for typing: only one kana a key is.
    CompositionSound sound;
    for (const char *p : {"す", "すz", "すず", "すずしい", "鈴木"})
        sound.composing(QString::fromUtf8(p));
    EXPECT_EQ(sound.committed(QString::fromUtf8("鈴木")), QString::fromUtf8("すず"));
    for (const char *p : {"き", "きy", "きゃ", "きゃk", "きゃっk", "きゃっか", "却下"})
        sound.composing(QString::fromUtf8(p));
    EXPECT_EQ(sound.committed(QString::fromUtf8("却下")), QString::fromUtf8("きゃっか"));
}
