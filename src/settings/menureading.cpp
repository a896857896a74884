#include "settings/menureading.h"

#include "platform/datafolder.h"
#include "settings/readingrules.h"

#include <QFileInfo>

#include <mecab.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#ifndef SORANOWA_MECAB_DICDIR
#define SORANOWA_MECAB_DICDIR "/var/lib/mecab/dic/ipadic-utf8"
#endif

namespace
{

bool isSingleByte(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x7f) || (u >= 0xff61 && u <= 0xff9f);
}

// Words with these characters need the dictionary; everything else is read as written. Code
// points, not UTF-16 units, so kanji beyond the basic plane (𩸽) count too.
bool needsDictionary(char32_t c)
{
    return QChar::script(c) == QChar::Script_Han || c == U'々' || c == U'〆' || c == U'ヶ' || c == U'ヵ';
}

bool needsDictionary(const QString &word)
{
    const QList<uint> codePoints = word.toUcs4();
    return std::any_of(codePoints.begin(), codePoints.end(), [](uint c) { return needsDictionary(char32_t(c)); });
}

// Characters with no single-byte form (〜, ♪, …) carry no sound and are left out.
QString singleByteOnly(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (isSingleByte(c))
            out += c;
    }
    return out;
}

// The reading field of an IPA-dictionary feature; unknown words have none.
std::optional<QString> dictionaryReading(const char *feature)
{
    const QStringList fields = QString::fromUtf8(feature).split(u',');
    if (fields.size() < 8 || fields[7].isEmpty() || fields[7] == u"*")
        return std::nullopt;
    return fields[7];
}

} // namespace

struct MenuReader::Analyser {
    std::unique_ptr<MeCab::Model> model;
    std::unique_ptr<MeCab::Tagger> tagger;
    std::unique_ptr<MeCab::Lattice> lattice;
};

MenuReader::MenuReader(MenuReadingDictionary where) : where_(std::move(where))
{
}

MenuReader::~MenuReader() = default;

bool MenuReader::loaded() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return analyser_ != nullptr;
}

bool MenuReader::load()
{
    std::lock_guard<std::mutex> guard(lock_);
    return loadLocked();
}

bool MenuReader::loadLocked()
{
    if (tried_)
        return analyser_ != nullptr;
    tried_ = true;
    // MeCab reports a missing dictionary only through its error text; check first so a missing
    // file never reaches the analyser.
    const QString dicrc = where_.systemDir + QStringLiteral("/dicrc");
    if (!QFileInfo::exists(where_.systemDir + QStringLiteral("/sys.dic")) || !QFileInfo::exists(dicrc))
        return false;
    if (!where_.userDic.isEmpty() && !QFileInfo::exists(where_.userDic))
        return false;
    // The system dictionary's own dicrc serves as the resource file, so no /etc/mecabrc is needed.
    std::vector<std::string> args = {"soranowa", "-r", dicrc.toStdString(), "-d", where_.systemDir.toStdString()};
    if (!where_.userDic.isEmpty()) {
        args.push_back("-u");
        args.push_back(where_.userDic.toStdString());
    }
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    auto analyser = std::make_unique<Analyser>();
    analyser->model.reset(MeCab::createModel(int(argv.size()), argv.data()));
    if (!analyser->model)
        return false;
    analyser->tagger.reset(analyser->model->createTagger());
    analyser->lattice.reset(analyser->model->createLattice());
    if (!analyser->tagger || !analyser->lattice)
        return false;
    analyser_ = std::move(analyser);
    return true;
}

std::optional<QString> MenuReader::reading(const QString &name)
{
    const MenuReadingResult result = read(name);
    if (result.kana.isEmpty() && result.needsLook)
        return std::nullopt;
    return result.kana;
}

QString MenuReader::characterReadingLocked(char32_t c)
{
    const std::string text = QString::fromUcs4(&c, 1).toStdString();
    MeCab::Lattice *lattice = analyser_->lattice.get();
    lattice->set_sentence(text.c_str());
    if (!analyser_->tagger->parse(lattice))
        return {};
    const MeCab::Node *node = lattice->bos_node()->next;
    if (!node || node->stat != MECAB_NOR_NODE || node->length != text.size())
        return {};
    return dictionaryReading(node->feature).value_or(QString());
}

MenuReadingResult MenuReader::read(const QString &name)
{
    if (name.isEmpty())
        return {};
    if (!needsDictionary(name))
        return {singleByteOnly(KanaToHalfWidthKatakana(name)), false};
    // One lattice serves every caller, so a reading is made under the lock.
    std::lock_guard<std::mutex> guard(lock_);
    if (!loadLocked())
        return {QString(), true};
    const std::string text = name.toStdString();
    MeCab::Lattice *lattice = analyser_->lattice.get();
    lattice->set_sentence(text.c_str());
    if (!analyser_->tagger->parse(lattice))
        return {QString(), true};

    // The words are copied out first: reading an unknown word's characters parses again, which
    // replaces the lattice's nodes.
    std::vector<ReadingToken> tokens;
    std::vector<bool> unknown;
    for (const MeCab::Node *node = lattice->bos_node(); node; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE)
            continue;
        // Spaces before a word are not part of its surface; keep them as the name has them.
        const int spaceBytes = int(node->rlength) - int(node->length);
        if (spaceBytes > 0) {
            const QString space = QString::fromUtf8(node->surface - spaceBytes, spaceBytes);
            tokens.push_back({space, space, QStringLiteral("記号")});
            unknown.push_back(false);
        }
        const QString surface = QString::fromUtf8(node->surface, int(node->length));
        const QString partOfSpeech = QString::fromUtf8(node->feature).section(u',', 0, 0);
        const std::optional<QString> known =
            needsDictionary(surface) ? dictionaryReading(node->feature) : std::optional<QString>(surface);
        tokens.push_back({surface, known.value_or(QString()), partOfSpeech});
        unknown.push_back(!known);
    }
    bool needsLook = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!unknown[i])
            continue;
        needsLook = true;
        for (uint u : tokens[i].surface.toUcs4()) {
            const char32_t c = u;
            tokens[i].reading += needsDictionary(c) ? characterReadingLocked(c) : QString::fromUcs4(&c, 1);
        }
    }
    ApplyCompoundRules(tokens);
    QString out;
    for (const ReadingToken &token : tokens)
        out += KanaToHalfWidthKatakana(token.reading);
    return {singleByteOnly(out), needsLook};
}

MenuReader &ProgramMenuReader()
{
    static MenuReader reader(
        MenuReadingDictionary{QStringLiteral(SORANOWA_MECAB_DICDIR), ProgramFile(QStringLiteral("menuwords.dic"))});
    return reader;
}

std::optional<QString> MenuNameReading(const QString &name, const QString &inputMethodReading, MenuReader &reader)
{
    if (!inputMethodReading.isEmpty())
        return singleByteOnly(KanaToHalfWidthKatakana(inputMethodReading));
    return reader.reading(name);
}

namespace
{

bool allSingleByte(const QString &text)
{
    return std::all_of(text.begin(), text.end(), isSingleByte);
}

} // namespace

QString CommittedReading(const QString &committed, const QString &reading)
{
    if (committed.isEmpty())
        return {};
    const QString half = KanaToHalfWidthKatakana(committed);
    if (allSingleByte(half))
        return half;
    return singleByteOnly(KanaToHalfWidthKatakana(reading));
}

QString TypedReading(const QString &typed)
{
    const QString half = KanaToHalfWidthKatakana(typed);
    return allSingleByte(half) ? half : QString();
}

bool IsReadingComposition(const QString &preedit)
{
    if (preedit.isEmpty())
        return false;
    return std::all_of(preedit.begin(), preedit.end(), [](QChar c) {
        return c.script() == QChar::Script_Hiragana || c.script() == QChar::Script_Katakana || c == u'ー' ||
               isSingleByte(c);
    });
}
