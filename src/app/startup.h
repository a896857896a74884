#pragma once
// The start-up sequence of the program, from the splash to the main window.
#include <memory>

class frmMain;
class DataFolderOwner;
class SingleInstanceGuard;
struct AppData;

struct StartupResult {
    bool proceed = false; // false: another instance runs; the program ends
    std::unique_ptr<SingleInstanceGuard> guard;
    std::unique_ptr<DataFolderOwner> folderOwner; // held while the program runs
    StartupResult();
    ~StartupResult();
    StartupResult(StartupResult &&) noexcept;
    StartupResult &operator=(StartupResult &&) noexcept;
};

// Refuses a second instance (or a data folder the headless server holds), enters the data folder, runs the first start
// when needed and loads every table into `data`. The caller then shows the main window.
StartupResult RunStartup(AppData &data);
// Font names used by the forms resolve to the installed Japanese fonts.
void InstallFontSubstitutions();
