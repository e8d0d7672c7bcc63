#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class BottomSheet;
class BusyButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The dashboard's quick sale and quick expense: a name with its quick chips, an amount and a note;
// the expense also picks the budget group it counts in. The owner's `submit` saves; a success
// closes the sheet and runs `saved`, a failure shows its text and keeps the input.
//
// Object names: "quickSheet", "quickChip_<0-5>", "quickGroup_<needs|wants|core|growth>",
// "quickName", "quickAmount", "quickNote", "quickNameError", "quickAmountError", "quickSave",
// "quickClose".
class HomeQuickSheet : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Sale, Expense };
    // Trimmed name, amount, trimmed note (none when blank), budget group (expense only).
    using Submit = std::function<QCoro::Task<void>(QString name, double amount, std::optional<QString> note,
                                                   QString group)>;
    struct Chip {
        QString emoji;
        QString labelKey;
    };
    static QList<Chip> chips(Kind kind);
    static const QStringList& groups();

    HomeQuickSheet(Kind kind, Submit submit, std::function<void()> saved, QWidget* parent = nullptr);
    static BottomSheet* open(QWidget* anyWidgetInWindow, Kind kind, Submit submit,
                             std::function<void()> saved);

    Kind kind() const { return m_kind; }
    QString group() const { return m_group; }
    bool isSaving() const { return m_saving; }
    bool hasInput() const;

private:
    void pickGroup(const QString& group);
    void refreshChips();
    bool validate();
    QCoro::Task<void> save();

    Kind m_kind;
    Submit m_submit;
    std::function<void()> m_saved;
    QString m_group = QStringLiteral("needs");
    bool m_saving = false;
    QList<QPushButton*> m_chips;
    QList<QPushButton*> m_groups;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_amount = nullptr;
    QPlainTextEdit* m_note = nullptr;
    QLabel* m_nameError = nullptr;
    QLabel* m_amountError = nullptr;
    BusyButton* m_save = nullptr;
};
