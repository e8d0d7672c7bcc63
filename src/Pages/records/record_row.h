#pragma once

#include "platform/ui/swipe_row.h"
#include "services/records/record.h"

class MoneyFormat;

// One record in a list: kind badge, label, note, date and time pill, signed amount and the edit
// hint. A tap (or Enter) asks for an edit; a swipe from the end toward the start, the delete
// button, the context menu's delete or the Delete key asks for confirmation in a dialog, and only a
// yes lets the row go and ask for the delete.
//
// Object names: the row "recordRow_<id>", its parts "recordLabel", "recordNote", "recordWhen",
// "recordAmount", "recordEditHint", "recordDeleteButton"; its menu actions "recordEditAction" and
// "recordDeleteAction".
class RecordRow : public SwipeRow {
    Q_OBJECT

public:
    RecordRow(const Record& record, const MoneyFormat& fmt, QWidget* parent = nullptr);

    const Record& record() const { return m_record; }

signals:
    void editRequested(const Record& record);
    // Confirmed and slid out: the owner deletes the record now.
    void deleteConfirmed(const Record& record);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void askToDelete();

    Record m_record;
    QWidget* m_card = nullptr;
};
