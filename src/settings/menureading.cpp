/*
 * Turns menu names into half-width katakana readings and uses the MeCab analyser only for words
 * with kanji. A MenuReader loads its analyser lazily under a mutex and makes only one attempt, so
 * a failed load is never retried. reading() walks the analyser's nodes, keeping each node's
 * leading spaces and its non-kanji surface as written, and takes readings from the dictionary only
 * for kanji words. The input-method helpers below build a reading from what the input method
 * reports, keeping only characters that have a single-byte form.
 */
#include "settings/menureading.h"

#include "platform/datafolder.h"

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

// Printable ASCII and the half-width katakana block count as single-byte; every other character is
// dropped from readings.
bool isSingleByte(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x7f) || (u >= 0xff61 && u <= 0xff9f);
}

// Words with these characters need the dictionary; everything else is read as written.
bool needsDictionary(const QString &word)
{
    for (QChar c : word) {
        // 々, 〆, ヶ and ヵ are not Han script, but they are sent to the dictionary along with kanji.
        if (c.script() == QChar::Script_Han || c == u'々' || c == u'〆' || c == u'ヶ' || c == u'ヵ')
            return true;
    }
    return false;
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

// Destruction runs in reverse member order (lattice, then tagger, then model), so the model
// outlives the objects created from it.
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
    // tried_ makes loading one-shot: after a failed attempt, later calls return false without
    // checking the files again.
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
    // argv points into the strings held by args, which stay alive until createModel has returned.
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    // analyser_ is set only once model, tagger and lattice all exist; after any failure the
    // partial analyser is discarded and analyser_ stays null.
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
    if (name.isEmpty())
        return QString();
    // Names without kanji never load the analyser, so they can be read even when no dictionary is
    // installed.
    if (!needsDictionary(name))
        return singleByteOnly(KanaToHalfWidthKatakana(name));
    // One lattice serves every caller, so a reading is made under the lock.
    std::lock_guard<std::mutex> guard(lock_);
    if (!loadLocked())
        return std::nullopt;
    // The node lengths below are byte counts into this UTF-8 text.
    const std::string text = name.toStdString();
    MeCab::Lattice *lattice = analyser_->lattice.get();
    lattice->set_sentence(text.c_str());
    if (!analyser_->tagger->parse(lattice))
        return std::nullopt;

    QString out;
    for (const MeCab::Node *node = lattice->bos_node(); node; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE)
            continue;
        // Spaces before a word are not part of its surface; keep them as the name has them.
        const int spaceBytes = int(node->rlength) - int(node->length);
        // rlength counts the spaces before the word and length does not; with one space before a
        // word the difference is 1 byte, read from just before surface.
        out += KanaToHalfWidthKatakana(QString::fromUtf8(node->surface - spaceBytes, spaceBytes));
        const QString surface = QString::fromUtf8(node->surface, int(node->length));
        if (!needsDictionary(surface)) {
            out += KanaToHalfWidthKatakana(surface);
            continue;
        }
        const std::optional<QString> read = dictionaryReading(node->feature);
        // One unknown kanji word makes the whole reading fail rather than leave a gap in it.
        if (!read)
            return std::nullopt;
        out += KanaToHalfWidthKatakana(*read);
    }
    // singleByteOnly runs over the joined result and drops marks such as ♪ that have no half-width
    // form.
    return singleByteOnly(out);
}

// A function-local static, so the reader is built on the first call and shared afterwards; its
// analyser still loads only on the first kanji reading.
MenuReader &ProgramMenuReader()
{
    static MenuReader reader(
        MenuReadingDictionary{QStringLiteral(SORANOWA_MECAB_DICDIR), ProgramFile(QStringLiteral("menuwords.dic"))});
    return reader;
}

std::optional<QString> MenuNameReading(const QString &name, const QString &inputMethodReading, MenuReader &reader)
{
    // A reading reported by the input method takes precedence, and the analyser is not consulted.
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
    // A committed "そば" becomes half-width katakana and is used as it is; a committed kanji word is
    // still not single-byte after conversion, so the reported reading is used instead.
    const QString half = KanaToHalfWidthKatakana(committed);
    if (allSingleByte(half))
        return half;
    return singleByteOnly(KanaToHalfWidthKatakana(reading));
}

QString TypedReading(const QString &typed)
{
    const QString half = KanaToHalfWidthKatakana(typed);
    // A kanji typed directly stays full-width after conversion, so it adds nothing to the reading.
    return allSingleByte(half) ? half : QString();
}

bool IsReadingComposition(const QString &preedit)
{
    if (preedit.isEmpty())
        return false;
    // Any kanji makes this false, which marks a composition that has already been converted; the
    // prolonged sound mark ー is allowed.
    return std::all_of(preedit.begin(), preedit.end(), [](QChar c) {
        return c.script() == QChar::Script_Hiragana || c.script() == QChar::Script_Katakana || c == u'ー' ||
               isSingleByte(c);
    });
}
