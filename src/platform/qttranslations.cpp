#include "platform/qttranslations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

QString QtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

namespace
{

// Texts of the print dialogs that Qt's Japanese catalogue leaves in English.
class PrintDialogGaps final : public QTranslator
{
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (!context || !QByteArray(context).startsWith("QPrint"))
            return {};
        static const QHash<QByteArray, QString> gaps{
            {"Off", QStringLiteral("なし")},
            {"Long side binding", QStringLiteral("長辺綴じ")},
            {"Short side binding", QStringLiteral("短辺綴じ")},
            {"Pages", QStringLiteral("ページ指定")},
        };
        return gaps.value(QByteArray(sourceText));
    }
};

} // namespace

int InstallQtTranslations(const QString &folder)
{
    // qtbase holds the widgets, dialogs and print support; the serial port has its own catalogue.
    // The catalogues live as long as the application, which keeps only pointers to them.
    static const char *const catalogues[] = {"qtbase_ja", "qtserialport_ja"};
    int loaded = 0;
    for (const char *name : catalogues) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QString::fromLatin1(name), folder) && QCoreApplication::installTranslator(translator))
            ++loaded;
        else
            delete translator;
    }
    // Searched before Qt's catalogues; it answers only for the texts they lack.
    if (loaded > 0)
        QCoreApplication::installTranslator(new PrintDialogGaps(QCoreApplication::instance()));
    return loaded;
}
