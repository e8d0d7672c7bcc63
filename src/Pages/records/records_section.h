#pragma once

#include "platform/money/money.h"
#include "services/records/record.h"

#include <optional>

#include <QList>
#include <QRgb>
#include <QWidget>

class MoneyFormat;
class QLabel;
class QVBoxLayout;

// One section of the records page, the sales or the expenses: a header with the section's sum, the
// hint, the count line, the first five rows or the empty state, and a see-all button past five.
//
// Object names: the section "salesSection" or "expensesSection"; inside it "sectionTitle",
// "sectionSum", "sectionHint", "sectionCount", "sectionEmpty", "seeAllButton" and the rows.
class RecordsSection : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Sales, Expenses };

    // The rows a section shows before its see-all button.
    static constexpr int kShownRows = 5;

    // What sets a section apart.
    struct Look {
        QString titleKey;
        QString emptyKey;
        char32_t icon = 0;
        QRgb accent = 0;
    };
    static Look look(Kind kind);

    // The sum of the amounts, added in whole cents; none when it does not fit.
    static std::optional<Money> sumOf(const QList<Record>& records);
    // The money text of a sum, or a dash for one that does not fit.
    static QString sumText(const std::optional<Money>& sum, const MoneyFormat& fmt);

    explicit RecordsSection(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    // Shows `records` (the section's newest, newest first), the count of all of them and their sum
    // (none when it does not fit in cents).
    void setRecords(const QList<Record>& records, qint64 count, const std::optional<Money>& sum,
                    const MoneyFormat& fmt);
    // Shows every record of the section as it is given.
    void setRecords(const QList<Record>& records, const MoneyFormat& fmt) {
        setRecords(records, records.size(), sumOf(records), fmt);
    }
    const QList<Record>& records() const { return m_records; }

signals:
    void editRequested(const Record& record);
    void deleteConfirmed(const Record& record);
    void seeAllRequested();

private:
    Kind m_kind;
    QList<Record> m_records;
    QLabel* m_title = nullptr;
    QLabel* m_sum = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_count = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_rows = nullptr;
};
