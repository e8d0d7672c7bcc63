#pragma once

#include "Pages/planning/bills/bill_tab.h"
#include "services/planning/bill.h"

#include <optional>

#include <QDate>
#include <QPointer>
#include <QWidget>

class BillsService;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The add and edit forms of the bills page, shown in a bottom sheet: name, amount, due day and
// recurrence with a live preview. The add form writes the status of the tab it was opened on; the
// edit form never changes the status, and a stored due day can be changed but not removed. Both
// write through the page's service and hand nothing back: the list follows the service.
class BillSheet : public QWidget {
    Q_OBJECT
public:
    static inline const QStringList intervals{QStringLiteral("daily"), QStringLiteral("weekly"),
                                              QStringLiteral("monthly"), QStringLiteral("yearly")};

    // Build the form and open it in a sheet over `anchor`'s window.
    static BillSheet* openAdd(QWidget* anchor, BillsService& service, BillTab tab);
    static BillSheet* openEdit(QWidget* anchor, BillsService& service, const Bill& bill);

    BillSheet(BillsService& service, BillTab tab, std::optional<Bill> editing, QWidget* parent = nullptr);

    bool isEditing() const { return m_editing.has_value(); }
    std::optional<QDate> dueDate() const { return m_dueDate; }
    // Sets the due day as the picker does.
    void setDueDate(const std::optional<QDate>& day);
    // Whether the form holds input that closing it would lose.
    bool hasTypedChanges() const;

    // Checks the form; shows each field's message and answers false when one fails.
    bool validate();

private:
    void save();
    void remove();
    void refresh();
    void chooseInterval(const QString& interval);
    std::optional<QString> chosenInterval() const;

    QPointer<BillsService> m_service;
    BillTab m_tab;
    std::optional<Bill> m_editing;
    std::optional<QDate> m_dueDate;
    std::optional<QString> m_interval;
    QString m_initialName;
    QString m_initialAmount;

    QLineEdit* m_name = nullptr;
    QLabel* m_nameError = nullptr;
    QLineEdit* m_amount = nullptr;
    QLabel* m_amountError = nullptr;
    QPushButton* m_dueButton = nullptr;
    QPushButton* m_dueClear = nullptr;
    QCheckBox* m_recurring = nullptr;
    QWidget* m_chips = nullptr;
    QList<QPushButton*> m_chipButtons;
    QLabel* m_previewName = nullptr;
    QLabel* m_previewAmount = nullptr;
    QLabel* m_previewDue = nullptr;
    QLabel* m_previewInterval = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
    bool m_saving = false;
    bool m_deleting = false;
};
