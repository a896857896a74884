// What the input layer adds to a keystroke: key presses and committed words of the input method
// into an equipped field (a kana reading field, a phone field and an address field), against the
// same events into a plain QLineEdit. Each figure is the median of 5 runs of the whole sequence.
// Target: well under 1 ms added per keystroke.
//
//   bench_input
#include "benchsupport.h"
#include "store/ui/inputlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

constexpr int kRuns = 5;
constexpr int kRounds = 200;

// The median of several timed runs: one run on a loaded machine may be a lucky one.
double median(const std::function<void()> &fn)
{
    return timeRuns(kRuns, fn).median();
}

void key(QLineEdit *edit, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &release);
}

void compose(QLineEdit *edit, const QStringList &compositions, const QString &committed)
{
    for (const QString &preedit : compositions) {
        QInputMethodEvent event(preedit, {});
        QApplication::sendEvent(edit, &event);
    }
    QInputMethodEvent event;
    event.setCommitString(committed);
    QApplication::sendEvent(edit, &event);
}

// One round: a name written with the input method and converted, then a number typed key by key.
// Returns the number of events sent (the keystrokes the staff made, roughly).
int oneRound(QLineEdit *edit)
{
    edit->clear();
    compose(edit, {QStringLiteral("す"), QStringLiteral("すず"), QStringLiteral("すずき"), QStringLiteral("鈴木")},
            QStringLiteral("鈴木"));
    int events = 5;
    for (QChar c : QStringLiteral("０３９８７６０００１")) {
        key(edit, QString(c));
        ++events;
    }
    return events;
}

double perKey(QLineEdit *edit)
{
    int events = 0;
    const double ms = median([&] {
        events = 0;
        for (int i = 0; i < kRounds; ++i)
            events += oneRound(edit);
    });
    return ms / events;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The analyser is never asked here: every converted word comes with the kana typed for it.
    std::printf("input layer, time per keystroke (median of %d runs of %d rounds)\n", kRuns, kRounds);
    QLineEdit plain;
    const double base = perKey(&plain);
    std::printf("  plain QLineEdit                 %8.4f ms\n", base);
    const struct {
        const char *name;
        InputKind kind;
        int bytes;
    } kinds[] = {{"half-width kana (30 bytes)", InputKind::HalfWidthKana, 30},
                 {"input method off (14 bytes)", InputKind::InputMethodOff, 14},
                 {"Japanese (46 bytes)", InputKind::Japanese, 46}};
    double worst = 0;
    for (const auto &k : kinds) {
        QLineEdit edit;
        InputLayer::Equip(&edit, k.kind, k.bytes);
        const double ms = perKey(&edit);
        worst = std::max(worst, ms - base);
        std::printf("  %-31s %8.4f ms  ratio %.2f, added %.4f ms\n", k.name, ms, ms / base, ms - base);
    }
    std::printf("most added per keystroke: %.4f ms (%s 1 ms)\n", worst, worst < 1.0 ? "under" : "NOT under");
    return worst < 1.0 ? 0 : 1;
}
