/*
 * Reads parts of a WebRequest. header and cookie scan the header list in order and return the
 * first match; path cuts the query, then any fragment, before percent-decoding, so an encoded
 * "%3F" stays in the path.
 */
#include "shopnet/webexchange.h"

#include <QUrl>

QByteArray WebRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

QString WebRequest::path() const
{
    QByteArray p = target;
    const qsizetype cut = p.indexOf('?');
    if (cut >= 0)
        p.truncate(cut);
    const qsizetype hash = p.indexOf('#');
    if (hash >= 0)
        p.truncate(hash);
    return QUrl::fromPercentEncoding(p);
}

QByteArray WebRequest::cookie(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare("cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &part : value.split(';')) {
            const QByteArray item = part.trimmed();
            // Matching "name=" rather than the bare name keeps "sid" from matching "sidx=…";
            // trimming drops the space after each ";".
            if (item.startsWith(name + '='))
                return item.mid(name.size() + 1);
        }
    }
    return QByteArray();
}
