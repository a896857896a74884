#pragma once
// What an input method sends to a field while a word is written: each composition (preedit) the
// staff see, then the commit that ends it, as Qt delivers them from ibus.
#include "store/ui/inputlayer.h"

#include <QApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QStringList>
#include <QTest>
#include <QWidget>

inline void ComposeWord(QWidget *field, const QStringList &compositions, const QString &committed)
{
    for (const QString &preedit : compositions) {
        QInputMethodEvent event(preedit, {});
        QApplication::sendEvent(field, &event);
    }
    QInputMethodEvent event;
    event.setCommitString(committed);
    QApplication::sendEvent(field, &event);
}

// Key presses carrying each character, as a keyboard layout of the input method delivers kana and
// full-width characters without a composition.
inline void TypeKeys(QWidget *field, const QString &text)
{
    for (QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(field, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// The analyser as a table of the words it knows, for as long as a test needs it.
class ScopedWordReadings
{
  public:
    explicit ScopedWordReadings(QHash<QString, QString> readings)
    {
        InputLayer::SetWordReading([readings](const QString &word) { return readings.value(word); });
    }
    ~ScopedWordReadings() { InputLayer::SetWordReading(nullptr); }
    ScopedWordReadings(const ScopedWordReadings &) = delete;
    ScopedWordReadings &operator=(const ScopedWordReadings &) = delete;
};
