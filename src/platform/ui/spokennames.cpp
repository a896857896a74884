#include "platform/ui/spokennames.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QTextDocumentFragment>

namespace
{

const char *const kValueCaption = "soranowaValueCaption";

class ValueDisplayAccessible final : public QAccessibleWidget
{
  public:
    explicit ValueDisplayAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name && t != QAccessible::Value)
            return QAccessibleWidget::text(t);
        auto *label = static_cast<QLabel *>(widget());
        // Rich text is read as the words it shows.
        const QString value = Qt::mightBeRichText(label->text())
                                  ? QTextDocumentFragment::fromHtml(label->text()).toPlainText().simplified()
                                  : label->text().simplified();
        if (t == QAccessible::Value)
            return value;
        const QString caption = ValueDisplayCaption(label);
        return value.isEmpty() ? caption : caption + QLatin1Char(' ') + value;
    }
};

class CaptionedComboAccessible final : public QAccessibleWidget
{
  public:
    explicit CaptionedComboAccessible(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override
    {
        // Without a caption the choice is all there is to say, as Qt says it.
        if (t == QAccessible::Value || (t == QAccessible::Name && combo()->accessibleName().isEmpty()))
            return combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (name == showMenuAction())
            combo()->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }

  private:
    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *spokenNamesFactory(const QString &, QObject *object)
{
    if (auto *label = qobject_cast<QLabel *>(object)) {
        if (!ValueDisplayCaption(label).isEmpty())
            return new ValueDisplayAccessible(label);
        return nullptr;
    }
    // Every combo box: Qt asks for the reading as soon as a choice is made, often before the
    // caption is given, and keeps the reading it got then.
    if (auto *box = qobject_cast<QComboBox *>(object))
        return new CaptionedComboAccessible(box);
    return nullptr;
}

} // namespace

void InstallSpokenNames()
{
    static const bool installed = [] {
        QAccessible::installFactory(&spokenNamesFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void SpeakAsValueDisplay(QLabel *label, const QString &caption)
{
    InstallSpokenNames();
    label->setProperty(kValueCaption, caption);
    // The name is made from the caption and the text each time it is read; a fixed accessible
    // name would hide the value and stop Qt announcing its changes.
    label->setAccessibleName(QString());
    // A text set before the caption made Qt keep its plain reading of the label: drop it, so the
    // next reading comes from the value display.
    if (QAccessibleInterface *plain = QAccessible::queryAccessibleInterface(label))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(plain));
}

QString ValueDisplayCaption(const QWidget *label)
{
    return label ? label->property(kValueCaption).toString() : QString();
}
