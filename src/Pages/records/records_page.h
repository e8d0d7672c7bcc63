#pragma once

#include "Pages/records/all_records_page.h"
#include "Pages/records/record_entry_sheet.h"
#include "Pages/records/records_section.h"
#include "platform/ui/load_generation.h"
#include "services/records/record.h"
#include "services/records/records_service.h"

#include <functional>
#include <optional>
#include <utility>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class PullToRefresh;
class QBoxLayout;
class QLabel;
class QStackedWidget;
class QToolButton;
class RecordsSummaryCard;
class StaleReload;

// The records tab of one workspace: the totals of a chosen period, the sales and the expenses (their
// newest rows, with counts and sums the store adds up), and
// the way to create, edit and delete records and into the receipts. Everything it reads and writes
// goes through its RecordsService.
//
// Late answers lose: each load of the list and each load of the totals takes a generation, and
// only the newest one is applied; when the newest totals fail, the selected chip goes back to the
// period whose totals are on screen. When `records` changes (here or on another screen) the page
// reloads quietly, at once when shown, else when next shown.
//
// Object names: "recordsPage", "recordsHeader", "recordsTitle", "recordsHeaderLine",
// "recordsLoading", "recordsError" (with "recordsRetry"), "recordsContent", "addRecordButton",
// the summary card's and the sections' names.
class RecordsPage : public QWidget {
    Q_OBJECT

public:
    // On the process-wide client.
    RecordsPage(qint64 workspaceId, bool isBusiness, QWidget* parent = nullptr);
    RecordsPage(qint64 workspaceId, bool isBusiness, RecordsService service, QWidget* parent = nullptr);
    ~RecordsPage() override;

    // The shell's workspace: another id loads everything again and keeps the chosen period; the
    // kind alone changes only the header line.
    void setWorkspace(qint64 workspaceId, bool isBusiness);

    qint64 workspaceId() const { return m_workspaceId; }
    bool isBusiness() const { return m_isBusiness; }
    const QList<Record>& records() const { return m_records; }
    QList<Record> sales() const;
    QList<Record> expenses() const;
    bool isLoading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    int days() const { return m_days; }
    const RecordSummary& summary() const { return m_summary; }
    // All-time counts and sums of the sections; records() holds only their newest rows.
    const RecordTotals& totals() const { return m_totals; }

    // The period of a chip at `now`: 0 days is the local calendar day (its first instant to the
    // next day's, 23 or 25 hours on clock-change days); any other count is that many calendar days
    // back up to now.
    static std::pair<QDateTime, QDateTime> periodBounds(int days, const QDateTime& now);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildError();
    QWidget* buildContent();
    void placeAddButton();
    void applyState();
    void applyContent();
    void applyHeader();

    // Quiet: what is shown stays until the answer arrives (a reload after the records changed).
    QCoro::Task<void> _loadAll(bool quiet = false);
    QCoro::Task<RecordSummary> _fetchSummary(int days);
    QCoro::Task<void> _loadSummary(int days);
    QCoro::Task<void> _applyFilter(int days);
    QCoro::Task<void> _refreshSummary();
    QCoro::Task<bool> _deleteRecord(Record record);
    QCoro::Task<void> _deleteFromRow(Record record);
    QCoro::Task<void> _submit(RecordEntrySheet::Kind kind, std::optional<Record> existing, QString name,
                              double amount, std::optional<QString> note, AllRecordsPage::SavedFn onSaved);
    void _snack(const QString& message, bool isError = false);
    void _showRecordTypeModal();
    void _openSheet(RecordEntrySheet::Kind kind, std::optional<Record> existing,
                    AllRecordsPage::SavedFn onSaved = {});
    QCoro::Task<void> _openAll(RecordsSection::Kind kind);
    // Keeps the section figures in step with a change made here, until the reload it causes.
    void countChange(const Record& record, int delta);
    void startLoad(bool quiet = false);

    qint64 m_workspaceId;
    bool m_isBusiness;
    QList<Record> m_records;
    bool m_loading = true;
    std::optional<QString> m_error;
    int m_days = 0;
    // The period the totals on screen belong to.
    int m_shownDays = 0;
    RecordSummary m_summary;
    RecordTotals m_totals;
    LoadGeneration m_loads;
    LoadGeneration m_summaryLoads;
    RecordsService m_service;

    QLabel* m_headerLine = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_loadingView = nullptr;
    QWidget* m_errorView = nullptr;
    PullToRefresh* m_content = nullptr;
    RecordsSummaryCard* m_card = nullptr;
    RecordsSection* m_salesSection = nullptr;
    RecordsSection* m_expensesSection = nullptr;
    QBoxLayout* m_sections = nullptr;
    QToolButton* m_add = nullptr;
    StaleReload* m_stale = nullptr;
};
