#include "settings/ui/readingcapture.h"

#include "settings/menureading.h"
#include "store/ui/inputlayer.h"

#include <QLineEdit>

ReadingCapture::ReadingCapture(QLineEdit *name, QLineEdit *reading, QObject *parent)
    : QObject(parent), m_name(name), m_reading(reading), m_layer(InputLayer::Of(name))
{
    Q_ASSERT(m_layer);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.isEmpty() && !m_layer->landing()) {
            m_reading->clear();
            reset();
        }
    });
    // Any other change of the name (cutting, undoing, a value put in by the window) may bring a
    // word whose sound never passed through here.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &) {
        if (!m_layer->landing() && !m_name->text().isEmpty())
            m_missed = true;
    });
    connect(m_layer, &InputLayer::aboutToLand, this, [this] {
        startOverWhenReplacingAll();
        m_atFront = m_name->cursorPosition() == 0 && !m_name->hasSelectedText() && !m_name->text().isEmpty();
    });
    connect(m_layer, &InputLayer::landed, this, &ReadingCapture::landed);
}

void ReadingCapture::reset()
{
    m_added = false;
    m_missed = false;
}

void ReadingCapture::startOverWhenReplacingAll()
{
    if (!m_name->text().isEmpty() && m_name->selectedText() == m_name->text()) {
        m_reading->clear();
        reset();
    }
}

void ReadingCapture::landed(const QString &inserted, const QString &sound, bool fromInputMethod)
{
    if (!fromInputMethod) {
        add(TypedReading(inserted), m_atFront);
        return;
    }
    const QString reading = CommittedReading(inserted, sound);
    if (!reading.isEmpty()) {
        add(reading, m_atFront);
        return;
    }
    // A predicted word: the kana typed were only its beginning. The analyser's reading of the
    // word stands in, and leaving the name reads the whole name again.
    add(MenuNameReading(inserted, QString(), ProgramMenuReader()).value_or(QString()), m_atFront);
    m_missed = true;
}

void ReadingCapture::add(const QString &text, bool atFront)
{
    if (text.isEmpty()) {
        m_missed = true;
        return;
    }
    m_reading->setText(atFront ? text + m_reading->text() : m_reading->text() + text);
    m_added = true;
    emit readingAdded();
}
