#pragma once

#include "services/planning/task.h"

#include <functional>
#include <optional>

#include <QDateTime>
#include <QWidget>
#include <qcoro/qcorotask.h>

class BottomSheet;
class BusyButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The sheet a task is created or edited in. It only collects a title, an optional description
// and an optional due day, and awaits the owner's `onSubmit`; it closes when that succeeds and
// shows the failure on red, keeping the input, when it does not.
//
// Object names: "taskSheet", "taskSheetTitle", "taskSheetSubtitle", "taskSheetIcon",
// "taskSheetClose", "taskTitleField" (with "taskTitleError"), "taskDescriptionField",
// "taskDueButton", "taskDueClear", "taskSaveButton", "taskDeleteButton", "taskDatePicker".
class TaskSheet : public QWidget {
    Q_OBJECT

public:
    // The trimmed title, the trimmed description or none when empty, the due day or none.
    using Submit = std::function<QCoro::Task<void>(QString title, std::optional<QString> description,
                                                   std::optional<QDateTime> dueDate)>;
    using Delete = std::function<void()>;

    TaskSheet(std::optional<Task> existing, Submit onSubmit, Delete onDelete = {}, QWidget* parent = nullptr);

    // Shows the form in a draggable sheet over the window of `anyWidgetInWindow`.
    static BottomSheet* open(QWidget* anyWidgetInWindow, std::optional<Task> existing, Submit onSubmit,
                             Delete onDelete = {});

    bool isEditing() const { return m_existing.has_value(); }
    bool isSaving() const { return m_saving; }
    const std::optional<QDateTime>& dueDate() const { return m_dueDate; }
    // A picked day: its local midnight; none clears it.
    void setDueDate(std::optional<QDateTime> dueDate);
    bool hasTypedChanges() const;

private:
    QWidget* buildHead();
    QWidget* buildForm();
    void pickDate();
    void refreshDue();
    void save();
    QCoro::Task<void> submit();
    void setSaving(bool saving);
    void deleteTask();

    std::optional<Task> m_existing;
    Submit m_onSubmit;
    Delete m_onDelete;
    std::optional<QDateTime> m_dueDate;
    bool m_saving = false;
    QLineEdit* m_title = nullptr;
    QLabel* m_titleError = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QPushButton* m_due = nullptr;
    QToolButton* m_dueClear = nullptr;
    BusyButton* m_save = nullptr;
};
