#pragma once
// The steps every CSV import window shares: choosing and reading the file, assigning its
// columns to the program's fields, and the import itself with its confirmation, progress and
// result. The window that owns the steps keeps its own checks and texts, lays the steps out and
// runs the import of its own records between ConfirmImport and ShowResult.
#include "store/helpers.h"
#include "store/importsource.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

class QBoxLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QWidget;

// The controls of the steps under their names. A window that owns the steps inherits them too,
// so that they are its own named members.
struct ImportControls {
    QLabel *lblPath = nullptr, *lblSin = nullptr; // lblSin: "done/total", unless the progress is a bar
    QPushButton *cmdSan = nullptr, *cmdNext = nullptr, *cmdSet = nullptr, *cmdClear = nullptr, *cmdAllClear = nullptr,
                *cmdInport = nullptr;
    QTreeWidget *lsvData = nullptr, *lsvList = nullptr;
    QProgressBar *pgbInport = nullptr; // the bar, when asked for
};

class ImportSteps : public QObject, public ImportControls
{
    Q_OBJECT
  public:
    struct Options {
        QString what;        // "顧客データ": the file step and the file dialog name it
        QStringList targets; // the program's fields, in list order
        QString dialogTitle; // of the open-file dialog, when not "顧客データのインポート"
        // A file that cannot be read: the menu import forgets the file read before and its
        // mapping; the customer and phone-book imports keep them.
        bool forgetOnFailedRead = false;
        // The progress as a bar (the menu import) rather than "done/total".
        bool progressBar = false;
        // The window can be closed while the import runs, which abandons it; otherwise input
        // waits until the import is done.
        bool closableWhileImporting = true;
    };
    // Builds the controls as children of `host`; fileStep(), mappingStep() and importStep()
    // hold them.
    ImportSteps(QWidget *host, const Options &options);
    // The steps of `host` with their controls given to `controls`, laid out one under the other.
    static ImportSteps *Install(QWidget *host, ImportControls &controls, QBoxLayout *layout, const Options &options);

    QGroupBox *fileStep() const { return m_fileStep; }
    QGroupBox *mappingStep() const { return m_mappingStep; }
    QGroupBox *importStep() const { return m_importStep; }
    // The row of the import step, where a window adds its own buttons.
    QHBoxLayout *importRow() const { return m_importRow; }

    // The rows read by the last successful "次へ".
    const CsvTable &rows() const { return m_rows; }
    // The source column (1-based) of each target row, 0 where none is set.
    std::vector<int> columns() const;
    bool anyMapped() const;
    // The columns as the mapping of an import of N targets.
    template <size_t N> std::array<int, N> mapping() const
    {
        std::array<int, N> out{};
        const std::vector<int> chosen = columns();
        std::copy_n(chosen.begin(), std::min(chosen.size(), N), out.begin());
        return out;
    }
    // Enables or disables the controls of the three steps (the file button follows the path,
    // the import button the mapping).
    void setControlsEnabled(bool enabled);

    // "インポートの確認" for the rows read; true when the staff answers Yes.
    bool ConfirmImport() const;
    // The progress callback of an import of the rows read: it shows how far the import is now
    // and then (a few hundred times in all), and returns false once the window was closed.
    std::function<bool(int)> Progress();
    // "インポート結果", then the log of the refused rows on the desktop.
    void ShowResult(int accepted, const QStringList &failures) const;
    // Stores the accepted records in one go with `store` (when there are any), then shows the
    // result. Returns how many were stored.
    template <typename Batch, typename Store>
    int StoreAndShow(const Batch &accepted, const QStringList &failures, Store store) const
    {
        const int stored = !accepted.empty() && store(accepted) ? int(accepted.size()) : 0;
        ShowResult(stored, failures);
        return stored;
    }

  signals:
    // A target gained or lost its column, or all were reset.
    void mappingChanged();

  private:
    void buildImportStep();
    void cmdSan_Click();
    void cmdNext_Click();
    void cmdSet_Click();
    void cmdClear_Click();
    void cmdAllClear_Click();
    void resetTargets();
    void showSources();

    QWidget *m_host;
    Options m_options;
    QGroupBox *m_fileStep = nullptr;
    QGroupBox *m_mappingStep = nullptr;
    QGroupBox *m_importStep = nullptr;
    QHBoxLayout *m_importRow = nullptr;
    CsvTable m_rows;
};

// The busy pointer while a long step runs.
struct WaitCursor {
    explicit WaitCursor(bool arrowToo = false);
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
