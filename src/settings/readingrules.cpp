#include "settings/readingrules.h"

#include <algorithm>
#include <array>

namespace
{

// A word joins the compound before it only after a word of content: particles, auxiliaries and
// symbols end a compound, and so does a space.
bool joinsCompound(const ReadingToken &previous)
{
    static const std::array<QString, 4> breaking = {QStringLiteral("助詞"), QStringLiteral("助動詞"),
                                                    QStringLiteral("記号"), QStringLiteral("フィラー")};
    if (previous.surface.trimmed().isEmpty())
        return false;
    return std::find(breaking.begin(), breaking.end(), previous.partOfSpeech) == breaking.end();
}

// The polite prefixes keep the next word's own sound (お汁粉 ｵｼﾙｺ, お浸し ｵﾋﾀｼ).
bool isPolitePrefix(const ReadingToken &token)
{
    return token.surface == u"お" || token.surface == u"ご" || token.surface == u"御";
}

// Words that take the voiced first sound at the end of a compound, as menus say them. Each is
// matched at the start of a word, so 鶏 also covers the analyser's one word 鶏の唐揚げ.
struct VoicedHead {
    const char16_t *surface;
    const char16_t *reading; // the unvoiced sound the word must have, so another reading stays
    // Voiced only after a word of one character: 芋焼酎 ｲﾓｼﾞｮｳﾁｭｳ, but 本格焼酎 ﾎﾝｶｸｼｮｳﾁｭｳ.
    bool afterOneCharacterOnly = false;
};
constexpr VoicedHead kVoicedHeads[] = {
    {u"豆腐", u"トウフ"}, {u"鶏", u"トリ"},     {u"寿司", u"スシ"},
    {u"蟹", u"カニ"},     {u"貝", u"カイ"},     {u"汁", u"シル"},
    {u"干し", u"ホシ"},   {u"浸し", u"ヒタシ"}, {u"焼酎", u"ショウチュウ", true},
};

const VoicedHead *voicedHead(const ReadingToken &token)
{
    for (const VoicedHead &head : kVoicedHeads) {
        if (token.surface.startsWith(QStringView(head.surface)) && token.reading.startsWith(QStringView(head.reading)))
            return &head;
    }
    return nullptr;
}

// Seafood that 小 and 大 describe by size: 小海老 ｺｴﾋﾞ, 大海老 ｵｵｴﾋﾞ, 大トロ ｵｵﾄﾛ.
constexpr const char16_t *kSeafood[] = {u"海老",   u"えび", u"エビ", u"蝦", u"穴子", u"あなご",
                                        u"アナゴ", u"トロ", u"とろ", u"鯛", u"蛤",   u"はまぐり"};

bool startsWithSeafood(const QString &surface)
{
    return std::any_of(std::begin(kSeafood), std::end(kSeafood),
                       [&](const char16_t *word) { return surface.startsWith(QStringView(word)); });
}

} // namespace

QString VoiceFirstKana(const QString &katakana)
{
    if (katakana.isEmpty())
        return katakana;
    const char16_t first = katakana.front().unicode();
    char16_t voiced = 0;
    // カ..ト: the voiced kana follows each unvoiced one (カ ガ キ ギ ...), except the small ッ.
    if (first >= u'カ' && first <= u'ト' && first != u'ッ') {
        const bool beforeSmallTsu = first < u'ッ' && (first - u'カ') % 2 == 0;
        const bool afterSmallTsu = first > u'ッ' && (first - u'ツ') % 2 == 0;
        if (beforeSmallTsu || afterSmallTsu)
            voiced = first + 1;
    } else if (first >= u'ハ' && first <= u'ホ' && (first - u'ハ') % 3 == 0) {
        voiced = first + 1; // ハ バ パ
    }
    if (!voiced)
        return katakana;
    QString out = katakana;
    out[0] = QChar(voiced);
    return out;
}

void ApplyCompoundRules(std::vector<ReadingToken> &tokens)
{
    for (size_t i = 0; i < tokens.size(); ++i) {
        ReadingToken &token = tokens[i];
        const ReadingToken *previous = i > 0 ? &tokens[i - 1] : nullptr;
        const bool inCompound = previous && joinsCompound(*previous) && !isPolitePrefix(*previous);
        if (token.surface == u"丼" && inCompound) {
            token.reading = QStringLiteral("ドン");
            continue;
        }
        const VoicedHead *head = inCompound ? voicedHead(token) : nullptr;
        if (head && (!head->afterOneCharacterOnly || previous->surface.size() == 1)) {
            token.reading = VoiceFirstKana(token.reading);
            continue;
        }
        const bool sizeWord = token.surface == u"小" || token.surface == u"大";
        if (sizeWord && i + 1 < tokens.size() && startsWithSeafood(tokens[i + 1].surface))
            token.reading = token.surface == u"小" ? QStringLiteral("コ") : QStringLiteral("オオ");
    }
}
