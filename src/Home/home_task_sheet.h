#pragma once

#include <functional>
#include <optional>

#include <QDate>
#include <QDateTime>
#include <QWidget>
#include <qcoro/qcorotask.h>

class BottomSheet;
class BusyButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The dashboard's quick task: a title, a description and an optional due day (its local midnight).
//
// Object names: "quickTaskSheet", "taskTitle", "taskTitleError", "taskDescription", "taskDue",
// "taskDueClear", "taskSave", "taskClose".
class HomeTaskSheet : public QWidget {
    Q_OBJECT

public:
    using Submit = std::function<QCoro::Task<void>(QString title, std::optional<QString> description,
                                                   std::optional<QDateTime> due)>;

    HomeTaskSheet(Submit submit, std::function<void()> saved, QDate today, QWidget* parent = nullptr);
    static BottomSheet* open(QWidget* anyWidgetInWindow, Submit submit, std::function<void()> saved,
                             QDate today = QDate::currentDate());

    // The days the picker offers: from a year back to three years ahead.
    static QDate firstDay(QDate today) { return today.addDays(-365); }
    static QDate lastDay(QDate today) { return today.addDays(1095); }

    std::optional<QDateTime> dueDate() const { return m_due; }
    // What the picker does with a chosen day.
    void setDueDay(std::optional<QDate> day);
    bool hasInput() const;

private:
    void pickDate();
    QCoro::Task<void> save();

    Submit m_submit;
    std::function<void()> m_saved;
    QDate m_today;
    std::optional<QDateTime> m_due;
    bool m_saving = false;
    QLineEdit* m_title = nullptr;
    QLabel* m_titleError = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QPushButton* m_dueButton = nullptr;
    QPushButton* m_dueClear = nullptr;
    BusyButton* m_save = nullptr;
};
