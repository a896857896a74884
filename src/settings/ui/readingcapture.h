#pragma once
// Fills a reading field from what the staff type into a name field: characters typed directly go
// in as they sound, and each word the input method commits adds the kana it was written in
// before conversion, as the field's input layer saw it in the composition. A word taken from the
// input method's predictions before its sound was typed whole is read by the analyser instead.
#include <QObject>

class InputLayer;
class QLineEdit;

class ReadingCapture : public QObject
{
    Q_OBJECT
  public:
    // The name field must already carry its input layer.
    ReadingCapture(QLineEdit *name, QLineEdit *reading, QObject *parent = nullptr);

    // Every part of the name typed since the field was last empty reached the reading. When a
    // word arrived without its sound (pasted, or an input method that showed no kana), the
    // reading is incomplete and the analyser's is better.
    bool Complete() const { return m_added && !m_missed; }

  signals:
    // The capture put text into the reading field.
    void readingAdded();

  private:
    void add(const QString &text, bool atFront);
    void landed(const QString &inserted, const QString &sound, bool fromInputMethod);
    void reset();
    // Typing over the whole name starts a new name, and with it a new reading.
    void startOverWhenReplacingAll();

    QLineEdit *m_name;
    QLineEdit *m_reading;
    InputLayer *m_layer;
    bool m_atFront = false; // the text about to land goes before the whole name
    bool m_added = false;
    bool m_missed = false;
};
