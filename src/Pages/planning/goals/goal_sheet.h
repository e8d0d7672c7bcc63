#pragma once

#include "services/planning/goal.h"

#include <functional>
#include <optional>

#include <QDate>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TapScaleCard;

// The sheet that creates a goal or edits one (title, target, optional deadline). It stores nothing
// itself: a valid form goes to `onSaved`, the sheet closes when that succeeds and shows the failure
// and stays open when it fails. Editing opens the target with its exact stored amount, so an
// untouched save changes nothing; editing also offers the delete button, which closes the sheet and
// runs `onDelete` at once.
//
// Object names: "goalSheet", "goalSheetTitle", "goalSheetClose", "goalTitleField", "goalTitleError",
// "goalAmountField", "goalAmountError", "goalDeadline", "goalDeadlineClear", "goalSave",
// "goalDelete"; the picker "goalDeadlinePicker" with "goalDeadlineCalendar" and "goalDeadlineOk".
class GoalSheet : public QWidget {
    Q_OBJECT

public:
    using SavedFn =
        std::function<QCoro::Task<void>(QString title, double target, std::optional<QDate> deadline)>;

    GoalSheet(std::optional<Goal> existing, SavedFn onSaved, std::function<void()> onDelete, QDate today,
              QWidget* parent = nullptr);

    bool isEditing() const { return m_existing.has_value(); }
    bool isSaving() const { return m_saving; }
    const std::optional<QDate>& deadline() const { return m_deadline; }
    // Typed input that closing would lose.
    bool hasUnsavedInput() const;

    // Opens the date picker: from today to 1825 days on, at the deadline or 30 days on.
    void _pickDate();
    void _submit();

signals:
    // The form passed its checks and went to onSaved.
    void submitted();

private:
    void setDeadline(std::optional<QDate> deadline);
    bool validate();
    QCoro::Task<void> save(QString title, double target);

    std::optional<Goal> m_existing;
    SavedFn m_onSaved;
    std::function<void()> m_onDelete;
    QDate m_today;
    std::optional<QDate> m_deadline;
    bool m_saving = false;
    QString m_startTitle;
    QString m_startAmount;
    QLineEdit* m_title = nullptr;
    QLabel* m_titleError = nullptr;
    QLineEdit* m_amount = nullptr;
    QLabel* m_amountError = nullptr;
    QPushButton* m_deadlineButton = nullptr;
    QToolButton* m_clearDeadline = nullptr;
    TapScaleCard* m_save = nullptr;
    QLabel* m_saveLabel = nullptr;
};
