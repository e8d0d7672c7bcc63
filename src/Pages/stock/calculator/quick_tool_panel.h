#pragma once

#include "Pages/stock/calculator/calculator_theme.h"
#include "Pages/stock/calculator/quick_tool_meta.h"

#include <QFrame>
#include <QList>
#include <QLocale>

class PlainLabel;
class QLineEdit;
class QPushButton;
class QVariantAnimation;

// The panel of one open quick tool: its title, its two fields (the tax tool's mode first), and its
// figures, worked out again on every edit. Fields are read in `numbers`, the user's number locale;
// a field that does not read says why under itself and the figures show a dash. Each opening
// builds a fresh panel, so it opens with empty fields.
class QuickToolPanel : public QFrame {
    Q_OBJECT

public:
    QuickToolPanel(const QuickToolMeta& meta, const QLocale& numbers, const CalculatorTheme::Colours& colours,
                   QWidget* parent = nullptr);

    QuickTool tool() const { return m_meta.tool; }
    QLineEdit* firstField() const { return m_fields[0]; }
    QLineEdit* secondField() const { return m_fields[1]; }
    // The tax tool's mode: true adds tax, false takes it off.
    bool addsTax() const { return m_addTax; }
    void setAddTax(bool add);
    // Where the mode buttons' look stands: 1 "add tax" lit, 0 "remove tax" lit.
    double modeShift() const { return m_modeShift; }
    // The figures as shown, in order.
    QStringList shownFigures() const;
    void setColours(const CalculatorTheme::Colours& colours);

private:
    void _calc();
    void restyle();
    void styleModes();

    QuickToolMeta m_meta;
    QLocale m_numbers;
    CalculatorTheme::Colours m_colours;
    bool m_addTax = true;
    QList<QLineEdit*> m_fields;
    QList<QWidget*> m_fieldBoxes;
    QList<PlainLabel*> m_fieldLabels;
    QList<PlainLabel*> m_fieldErrors;
    QList<PlainLabel*> m_suffixes;
    PlainLabel* m_title = nullptr;
    QWidget* m_outputRow = nullptr;
    QList<PlainLabel*> m_outputLabels;
    QList<PlainLabel*> m_outputValues;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    // 1 while "add tax" is the active mode, 0 for "remove"; between while the buttons change.
    double m_modeShift = 1;
    QVariantAnimation* m_modeLook = nullptr;
};
