#pragma once

#include "services/records/record.h"

#include <functional>

#include <QList>
#include <QRgb>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// Every record of one section of the records page, with a search. It reads nothing itself: it
// works on a copy of the list it was handed and uses the records page's operations to edit and
// delete. An edit made here that was saved replaces the record in the copy too; a delete that
// failed puts the record back at the top of the copy with a red message.
//
// Object names: "allRecordsPage", "allRecordsBack", "allRecordsTitle", "allRecordsSummary",
// "allRecordsSearch", "allRecordsHint", "allRecordsEmpty" (text "allRecordsEmptyText") and the rows.
class AllRecordsPage : public QWidget {
    Q_OBJECT

public:
    // Completes true when the record was deleted, false when the delete failed.
    using DeleteFn = std::function<QCoro::Task<bool>(Record record)>;
    // Called with the stored record once an edit was saved.
    using SavedFn = std::function<void(const Record& stored)>;
    // Opens the records page's sheet for the record.
    using EditFn = std::function<void(const Record& record, SavedFn onSaved)>;

    AllRecordsPage(const QString& title, char32_t icon, QRgb color, QList<Record> records, DeleteFn onDelete,
                   EditFn onEditSale, EditFn onEditExpense, QWidget* parent = nullptr);

    // The working copy, newest first as handed over.
    const QList<Record>& records() const { return m_records; }
    const QString& query() const { return m_query; }
    // The records the search keeps, in list order.
    QList<Record> filtered() const;

private:
    QWidget* buildHeader(char32_t icon);
    void rebuild();
    void rebuildRows();
    void edit(const Record& record);
    void replace(const Record& stored);
    QCoro::Task<void> deleteRecord(Record record);

    QString m_title;
    QRgb m_color;
    QList<Record> m_records;
    QString m_query;
    DeleteFn m_onDelete;
    EditFn m_onEditSale;
    EditFn m_onEditExpense;
    QLabel* m_summary = nullptr;
    QLabel* m_hint = nullptr;
    QLineEdit* m_search = nullptr;
    QWidget* m_rowsHost = nullptr;
    QVBoxLayout* m_rows = nullptr;
};
