#pragma once

#include <functional>

#include <QWidget>
#include <qcoro/qcorotask.h>

class BusyButton;
class QLabel;
class QLineEdit;
class QPushButton;

// Edits one business bucket ("core", "growth" or "savings") of the active budget as an amount or as
// a share of the income; each field follows the other only in its own mode, so neither echoes back.
// The save action runs with the amount and the share; a failure shows on a red snack bar and the
// sheet stays open with its input.
//
// Object names: "businessBucketSheet", "bucketTitle", "bucketByAmount", "bucketByPercent",
// "bucketAmount", "bucketPercent", "bucketEcho", "bucketSave", "bucketClose".
class BusinessBucketSheet : public QWidget {
    Q_OBJECT

public:
    using SaveFn = std::function<QCoro::Task<void>(double amount, double percent)>;

    BusinessBucketSheet(const QString& bucket, double income, double currentAmount, double currentPercent,
                        SaveFn onSave, QWidget* parent = nullptr);

    bool byAmount() const { return m_byAmount; }
    void setByAmount(bool byAmount);
    bool hasTypedInput() const { return m_typed; }

    void _submit();

private:
    void onAmountEdited();
    void onPercentEdited();
    void refreshEcho();
    double numberIn(const QLineEdit* field) const;
    QCoro::Task<void> save(double amount, double percent);

    QString m_bucket;
    double m_income;
    SaveFn m_onSave;
    bool m_byAmount = true;
    bool m_saving = false;
    bool m_typed = false;

    QPushButton* m_amountMode = nullptr;
    QPushButton* m_percentMode = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_percent = nullptr;
    QLabel* m_amountLabel = nullptr;
    QLabel* m_percentLabel = nullptr;
    QLabel* m_echo = nullptr;
    BusyButton* m_save = nullptr;
};
