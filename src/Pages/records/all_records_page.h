#pragma once

#include "platform/money/money.h"
#include "platform/ui/load_generation.h"
#include "services/records/record.h"
#include "services/records/records_service.h"

#include <functional>
#include <optional>

#include <QList>
#include <QRgb>
#include <QWidget>
#include <qcoro/qcorotask.h>

class AllRecordsModel;
class MoneyFormat;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QTimer;
class RecordRowDelegate;

// Every record of one section of the records page (one type), with a search. The list is a view
// over a model that is read in pages of kPageSize rows, the next page when the view is scrolled
// near its end; the search is done by the store, kDebounce after the last keystroke. Edits and
// deletes go through the records page's operations. An edit made here that was saved replaces
// the record in the list too; a delete that failed puts the record back at the top with a red
// message. The header's count and sum are the section's, handed over, and follow deletes here.
//
// Object names: "allRecordsPage", "allRecordsBack", "allRecordsTitle", "allRecordsSummary",
// "allRecordsSearch", "allRecordsHint", "allRecordsList", "allRecordsEmpty" (text
// "allRecordsEmptyText"); the list's menu actions "recordEditAction" and "recordDeleteAction".
class AllRecordsPage : public QWidget {
    Q_OBJECT

public:
    // Completes true when the record was deleted, false when the delete failed.
    using DeleteFn = std::function<QCoro::Task<bool>(Record record)>;
    // Called with the stored record once an edit was saved.
    using SavedFn = std::function<void(const Record& stored)>;
    // Opens the records page's sheet for the record.
    using EditFn = std::function<void(const Record& record, SavedFn onSaved)>;

    static constexpr int kPageSize = 100;
    static constexpr int kDebounceMs = 250;

    AllRecordsPage(const QString& title, char32_t icon, QRgb color, RecordsService service,
                   qint64 workspaceId, QString type, qint64 count, std::optional<Money> sum,
                   DeleteFn onDelete, EditFn onEditSale, EditFn onEditExpense, QWidget* parent = nullptr);
    ~AllRecordsPage() override;

    // The rows read so far for the current search, in list order.
    const QList<Record>& records() const;
    const QString& query() const { return m_query; }
    // The search the list shows (after the pause in typing).
    const QString& appliedQuery() const { return m_appliedQuery; }
    bool isLoading() const { return m_loading; }
    bool hasMore() const { return m_hasMore; }
    qint64 count() const { return m_count; }

    // The search for `query` as the money format reads it: the text, and the amounts whose shown
    // text holds it in whole (a query naming whole units keeps that unit's cents).
    static RecordSearch searchFor(const QString& query, const MoneyFormat& fmt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader(char32_t icon);
    void applySummary();
    void applyEmpty();
    void restartSearch();
    void loadMoreIfNear();
    QCoro::Task<void> _loadPage(bool first);
    void edit(const Record& record);
    void askToDelete(const Record& record);
    void replace(const Record& stored);
    void countChange(const Record& record, int delta);
    QCoro::Task<void> deleteRecord(Record record);
    std::optional<Record> recordAt(const QPoint& viewportPos) const;

    QString m_title;
    QRgb m_color;
    RecordsService m_service;
    qint64 m_workspaceId;
    QString m_type;
    qint64 m_count;
    std::optional<Money> m_sum;
    QString m_query;
    QString m_appliedQuery;
    bool m_loading = false;
    bool m_hasMore = true;
    LoadGeneration m_loads;
    DeleteFn m_onDelete;
    EditFn m_onEditSale;
    EditFn m_onEditExpense;
    AllRecordsModel* m_model = nullptr;
    RecordRowDelegate* m_delegate = nullptr;
    QListView* m_list = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyText = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_hint = nullptr;
    QLineEdit* m_search = nullptr;
    QTimer* m_debounce = nullptr;
    QPoint m_pressAt;
    bool m_pressed = false;
};
