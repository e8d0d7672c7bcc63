#pragma once

#include "services/planning/budget_data.h"
#include "services/planning/budget_service.h"

#include <optional>

#include <QDate>
#include <QMap>
#include <QWidget>
#include <qcoro/qcorotask.h>

class BusyButton;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The form that creates a workspace's budget: an optional name, the monthly income, the rule (with
// the user's percentages for "Custom") and the period in calendar days, with a live preview of the
// split. Faults stay in the form as its banner, the input kept; a created budget is reported by
// created() and the sheet holding the form closes.
//
// Object names: "budgetCreateSheet", "budgetNameField", "budgetCreateIncome", "budgetCreateRule_<rule>",
// "budgetCustomNeeds", "budgetCustomWants", "budgetCustomSavings", "budgetCustomTotal",
// "budgetStartDate", "budgetEndDate", "budgetPreview" (tiles "budgetPreview_<bucket>"),
// "budgetCreateError", "budgetCreateSubmit", "budgetCreateClose".
class BudgetCreateSheet : public QWidget {
    Q_OBJECT

public:
    BudgetCreateSheet(qint64 workspaceId, BudgetService service, QWidget* parent = nullptr);

    QString selectedRule() const { return m_rule; }
    QString error() const;
    const std::optional<BudgetAmounts>& preview() const { return m_preview; }
    QDate startDate() const;
    QDate endDate() const;
    // Typed input a dismissal would lose.
    bool hasTypedInput() const;

    // The rules below are public so they can be tested one by one.
    void _onRuleChanged(const QString& rule);
    void _updatePreview();
    void _submit();

signals:
    void created(const BudgetData& budget);

private:
    QWidget* card(const QString& captionKey, QWidget* content, bool required = false);
    void setError(const QString& text);
    void onStartChanged(const QDate& start);
    double percentOf(const QLineEdit* field) const;
    QCoro::Task<void> create(CreateBudgetInput input);

    qint64 m_workspaceId;
    BudgetService m_service;
    QString m_rule = QStringLiteral("50/30/20");
    std::optional<BudgetAmounts> m_preview;
    bool m_submitting = false;

    QLineEdit* m_name = nullptr;
    QLineEdit* m_income = nullptr;
    QMap<QString, QPushButton*> m_ruleChips;
    QWidget* m_customCard = nullptr;
    QLineEdit* m_needs = nullptr;
    QLineEdit* m_wants = nullptr;
    QLineEdit* m_savings = nullptr;
    QLabel* m_total = nullptr;
    QDateEdit* m_start = nullptr;
    QDateEdit* m_end = nullptr;
    QWidget* m_previewCard = nullptr;
    QMap<QString, QLabel*> m_previewTiles;
    QLabel* m_error = nullptr;
    BusyButton* m_submit = nullptr;
};
