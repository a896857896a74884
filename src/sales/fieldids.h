#pragma once
// Numbers for the texts of one stored field across many records (item names, staff names): the
// same few texts repeat endlessly over a year of orders, so each distinct byte form is decoded
// once, and byte forms that read the same (blank or NUL padding) share a number. Numbers follow
// the order in which the texts first appear.
#include <QHash>
#include <QString>

#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

template <size_t Width> class FieldIds
{
    static_assert(Width >= 16, "the recent-texts table hashes the first sixteen bytes");

  public:
    using Decode = QString (*)(const char *field, int width);
    // `texts` receives each new text at its number.
    FieldIds(std::vector<QString> &texts, Decode decode) : m_texts(texts), m_decode(decode) {}

    quint32 idOf(const char *field)
    {
        // Most fields repeat one met a moment ago: a small table of recent ones answers them
        // without hashing every byte into the full table.
        quint64 head, mid;
        std::memcpy(&head, field, 8);
        std::memcpy(&mid, field + 8, 8);
        Recent &recent = m_recent[((head ^ (mid * 0x9E3779B97F4A7C15ull)) * 0x9E3779B97F4A7C15ull) >> 52];
        if (recent.used && std::memcmp(recent.raw.data(), field, Width) == 0)
            return recent.id;
        const quint32 id = lookUp(field);
        recent.used = true;
        recent.id = id;
        std::memcpy(recent.raw.data(), field, Width);
        return id;
    }

  private:
    using Raw = std::array<char, Width>;
    struct RawHash {
        size_t operator()(const Raw &r) const noexcept
        {
            size_t h = 1469598103934665603ull;
            for (char c : r)
                h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            return h;
        }
    };
    struct Recent {
        Raw raw{};
        quint32 id = 0;
        bool used = false;
    };

    quint32 lookUp(const char *field)
    {
        Raw raw;
        std::memcpy(raw.data(), field, Width);
        const auto it = m_byRaw.find(raw);
        if (it != m_byRaw.end())
            return it->second;
        const QString text = m_decode(field, int(Width));
        quint32 id = m_byText.value(text, quint32(m_texts.size()));
        if (id == m_texts.size()) {
            m_texts.push_back(text);
            m_byText.insert(text, id);
        }
        m_byRaw.emplace(raw, id);
        return id;
    }

    std::vector<QString> &m_texts;
    Decode m_decode;
    std::vector<Recent> m_recent = std::vector<Recent>(4096);
    std::unordered_map<Raw, quint32, RawHash> m_byRaw;
    QHash<QString, quint32> m_byText;
};
