#include "platform/ui/widgetnaming.h"

#include "platform/ui/spokennames.h"

#include <QRegularExpression>

QString SpokenCaption(const QString &caption)
{
    // Every named control passes here first: from now on combo boxes are read by this name.
    InstallSpokenNames();
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
    static const QRegularExpression ending(QStringLiteral("[\\s：:]+$"));
    QString spoken = caption;
    spoken.remove(mnemonic);
    spoken.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    spoken.remove(QLatin1Char('&'));
    spoken.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    spoken.remove(ending);
    return spoken.trimmed();
}

// A label as the buddy is a value display (合計, 小計): read as the caption followed by the value
// it shows at the time.
QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    if (!buddy || !buddy->accessibleName().isEmpty() || !ValueDisplayCaption(buddy).isEmpty())
        return label;
    if (auto *value = qobject_cast<QLabel *>(buddy))
        SpeakAsValueDisplay(value, SpokenCaption(text));
    else
        buddy->setAccessibleName(SpokenCaption(text));
    return label;
}

QLabel *hint(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    if (buddy && buddy->accessibleDescription().isEmpty())
        buddy->setAccessibleDescription(text);
    return label;
}
