#pragma once

#include "platform/device/number_parser.h"
#include "platform/money/money.h"
#include "services/records/record.h"

#include <functional>
#include <optional>

#include <QList>
#include <QRgb>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class BottomSheet;
class QLabel;
class QPushButton;
class RecordChip;
class RecordFormField;
class BusyButton;

// The sale and expense forms: one form with the words, quick chips and accent of its kind. It only
// collects and checks the input; saving is the owner's `onSubmit`, which the sheet awaits. A
// successful save closes the sheet; a failure shows its text on red and keeps the form as typed.
//
// Object names: "recordEntrySheet", "sheetTitle", "sheetSubtitle", "sheetClose", the chips
// "quickChip_<0-5>", the fields "sheetName", "sheetAmount", "sheetNote" (with "sheetNameError",
// "sheetAmountError") and "sheetSaveButton" with "sheetSaveSpinner".
class RecordEntrySheet : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Sale, Expense };
    // The trimmed name (item or category), the amount, the trimmed note or none when empty.
    using Submit = std::function<QCoro::Task<void>(QString name, double amount, std::optional<QString> note)>;

    struct QuickChip {
        QString emoji;
        QString labelKey;
    };
    static QList<QuickChip> quickChips(Kind kind);

    RecordEntrySheet(Kind kind, std::optional<Record> existing, Submit onSubmit, QWidget* parent = nullptr);

    // Shows the form in a draggable sheet over the window of `anyWidgetInWindow`.
    static BottomSheet* open(QWidget* anyWidgetInWindow, Kind kind, std::optional<Record> existing,
                             Submit onSubmit);

    Kind kind() const { return m_kind; }
    bool isEditing() const { return m_existing.has_value(); }
    bool isSaving() const { return m_saving; }
    // Whether a field differs from what the sheet opened with (typed, pasted or a chip picked).
    bool hasTypedChanges() const;
    QRgb accent() const;

private:
    QWidget* buildHead();
    QWidget* buildForm();
    QStringList entries() const;
    std::optional<Money> typedAmount(NumberParser::Error* error = nullptr) const;
    void pickChip(int index);
    void refreshChips();
    void save();
    // Checks every field at once and shows the messages; true when all pass.
    bool validate();
    QCoro::Task<void> submit();
    void setSaving(bool saving);

    Kind m_kind;
    std::optional<Record> m_existing;
    Submit m_onSubmit;
    bool m_saving = false;
    QList<RecordChip*> m_chips;
    RecordFormField* m_name = nullptr;
    RecordFormField* m_amount = nullptr;
    RecordFormField* m_note = nullptr;
    BusyButton* m_save = nullptr;
    QString m_saveText;
    QStringList m_opened;
};
