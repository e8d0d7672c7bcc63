#pragma once

#include "Pages/stock/calculator/calculator_theme.h"
#include "Pages/stock/common/shop_tabs.h"
#include "services/stock/business_calculator.h"

#include <optional>

#include <QList>
#include <QPointer>
#include <QWidget>

class CalculatorKey;
class CalculatorNumberView;
class PlainLabel;
class QBoxLayout;
class QFrame;
class QPropertyAnimation;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QuickToolCard;
class QuickToolPanel;
class BottomSheet;
enum class QuickTool;

// Shop tab 5: the business calculator. A keypad for one operation at a time with the result in
// words, percentage chips, copying, a history of the last 20 calculations and six quick tools. It
// reads and stores nothing: the history lives as long as the page. Mouse and keyboard drive it
// alike (digits, + - * /, %, Enter or =, Backspace, Esc, the numpad, Ctrl+C to copy). From 760
// pixels of its own width the keypad stands beside the tools.
class CalculatorPage : public QWidget {
    Q_OBJECT

public:
    explicit CalculatorPage(const ShopTabContext& context = {}, QWidget* parent = nullptr);

    // Every keypad key goes through here (the calculator's own key names).
    void _onKey(const QString& key);
    void _applyPercentChip(int percent);
    void _copyResult();
    void _openHistory();
    // Opens `tool`, or closes it when it is the open one.
    void toggleTool(QuickTool tool);

    const BusinessCalculator& calculator() const { return m_calculator; }
    std::optional<QuickTool> selectedTool() const { return m_selectedTool; }
    QuickToolPanel* toolPanel() const { return m_toolPanel; }
    // The open history sheet, or null.
    BottomSheet* historySheet() const;
    bool isTwoColumns() const { return m_twoColumns; }
    // The tool's panel is growing in or folding away.
    bool isToolSlotResizing() const;

    // What the display shows, as the user reads it.
    QString shownNumber() const;
    QString shownExpression() const;
    QString shownWords() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildStrip();
    QWidget* buildDisplay();
    QWidget* buildKeypad();
    QWidget* buildPercentages();
    QWidget* buildHistoryCard();
    QWidget* buildTip();
    void arrange();
    void refresh();
    void rebuildHistory();
    void applyColours(const Palette& palette);
    void _share();
    QFrame* card(const QString& name);
    void slotResized();

    BusinessCalculator m_calculator;
    CalculatorTheme::Colours m_colours;
    std::optional<QuickTool> m_selectedTool;
    bool m_twoColumns = false;
    bool m_arranged = false;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QBoxLayout* m_columns = nullptr;
    QVBoxLayout* m_first = nullptr;
    QVBoxLayout* m_second = nullptr;

    QWidget* m_header = nullptr;
    QWidget* m_strip = nullptr;
    QWidget* m_display = nullptr;
    QWidget* m_keypad = nullptr;
    QWidget* m_percentages = nullptr;
    QWidget* m_toolSlot = nullptr;
    QWidget* m_historyCard = nullptr;
    QWidget* m_tip = nullptr;
    QList<QFrame*> m_cards;

    PlainLabel* m_title = nullptr;
    PlainLabel* m_subtitle = nullptr;
    PlainLabel* m_expression = nullptr;
    CalculatorNumberView* m_number = nullptr;
    PlainLabel* m_words = nullptr;
    QList<CalculatorKey*> m_keys;
    QList<QuickToolCard*> m_toolCards;
    QList<QPushButton*> m_chips;
    QVBoxLayout* m_historyRows = nullptr;
    QuickToolPanel* m_toolPanel = nullptr;
    QPointer<QuickToolPanel> m_closingPanel;
    QPropertyAnimation* m_slotResize = nullptr;
    QPointer<BottomSheet> m_historySheet;
    QList<PlainLabel*> m_secondaryTexts;
    QList<PlainLabel*> m_primaryTexts;
};
