#pragma once
// Every window the program opens, built one after the other with a small shop behind them, for
// the tests that walk all of them (accessible names, Qt's own texts, the screen).
#include <QWidget>

#include <functional>

struct AppData;

// Builds each window over `data`, shows it, hands it to `check` under its class name and
// destroys it. `data` needs staff and a loaded shop; the order shown is made up here.
using WindowCheck = std::function<void(const char *window, QWidget *w)>;
void ForEachProgramWindow(AppData &data, const WindowCheck &check);
