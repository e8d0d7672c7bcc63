#pragma once

#include <QRgb>
#include <QWidget>

class QPushButton;

// The record-type chooser the records page's add button opens: the receipt history and receipt
// form buttons, and the large sale and expense buttons. Each button closes the sheet, then emits
// its signal.
//
// Object names: "recordTypeSheet", "typeHistory", "typeGenerate", "typeSale", "typeExpense".
class RecordTypeSheet : public QWidget {
    Q_OBJECT

public:
    explicit RecordTypeSheet(QWidget* parent = nullptr);

    // Shows the chooser in a sheet over the window of `anyWidgetInWindow`.
    static RecordTypeSheet* open(QWidget* anyWidgetInWindow);

signals:
    void historyChosen();
    void generateChosen();
    void saleChosen();
    void expenseChosen();

private:
    QPushButton* smallButton(const QString& name, const QString& text, char32_t icon);
    QPushButton* typeButton(const QString& name, const QString& titleKey, const QString& subKey,
                            char32_t icon, QRgb accent);
    // Closes the sheet and emits `chosen` once it is out of the way.
    void choose(void (RecordTypeSheet::*chosen)());
};
