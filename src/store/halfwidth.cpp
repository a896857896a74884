/*
 * Wraps two ICU transliterators, each built once on first use: full-width to half-width, and
 * hiragana to katakana followed by full-width to half-width. Static local initialisation is
 * synchronised, so concurrent first calls build one instance. If ICU cannot create one, the
 * pointer is null and run returns the text unchanged.
 */
#include "store/helpers.h"
#include "store/inputtext.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace
{

std::unique_ptr<icu::Transliterator> make(const char *id)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance(icu::UnicodeString(id), UTRANS_FORWARD, status));
    if (U_FAILURE(status))
        t.reset();
    return t;
}

icu::Transliterator *transliterator()
{
    static const std::unique_ptr<icu::Transliterator> instance = make("Fullwidth-Halfwidth");
    return instance.get();
}

icu::Transliterator *kanaTransliterator()
{
    static const std::unique_ptr<icu::Transliterator> instance = make("Hiragana-Katakana; Fullwidth-Halfwidth");
    return instance.get();
}

QString run(icu::Transliterator *t, const QString &text)
{
    if (text.isEmpty() || !t)
        return text;
    // The QString's UTF-16 buffer is handed to ICU with its length, and the result is copied back
    // from the UnicodeString's buffer.
    icu::UnicodeString s(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    t->transliterate(s);
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

} // namespace

QString ToHalfWidth(const QString &text)
{
    return run(transliterator(), text);
}

QString KanaToHalfWidthKatakana(const QString &text)
{
    return run(kanaTransliterator(), text);
}
