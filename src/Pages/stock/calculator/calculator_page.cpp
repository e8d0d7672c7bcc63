/*
 * Assembles the calculator screen and connects it to the arithmetic in m_calculator. Key clicks,
 * typed keys, percent chips and history recalls change the calculator and then call refresh, which
 * copies its state into the labels and rebuilds the inline history. The parts are built once;
 * arrange moves them between one and two columns as the width changes. Quick tools open in a slot
 * whose height is animated, and applyColours restyles the parts that the builders registered in
 * lists.
 */
#include "Pages/stock/calculator/calculator_page.h"

#include "Pages/stock/calculator/calculator_history_sheet.h"
#include "Pages/stock/calculator/calculator_history_tile.h"
#include "Pages/stock/calculator/calculator_key.h"
#include "Pages/stock/calculator/calculator_number_view.h"
#include "Pages/stock/calculator/quick_tool_card.h"
#include "Pages/stock/calculator/quick_tool_panel.h"
#include "Pages/stock/common/shop_glyph.h"
#include "Pages/stock/common/shop_paint.h"
#include "platform/device/clipboard.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/share_dialog.h"
#include "platform/ui/snack_bar.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;
namespace T = CalculatorTheme;
using Calc = BusinessCalculator;

namespace {

// Digits as the language writes them, in reading order even in a mirrored window.
QString figure(const QString& text) {
    // The isolate marks keep an expression such as "8 ÷ 2" from being reordered inside
    // right-to-left text.
    return u"\u2066"_s + LangService::withDigitsOf(text, LangService::locale()) + u"\u2069"_s;
}

// Removes the marks of figure(), for places that need the bare text.
QString plain(QString text) {
    return text.remove(u'\u2066').remove(u'\u2069');
}

PlainLabel* textLabel(const QString& name, const QString& text, int pixels, bool bold,
                      QWidget* parent = nullptr) {
    auto* label = new PlainLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// Sets the colour through the palette instead of a style sheet, which leaves the font set by
// textLabel and any inherited style rules in place.
void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QIcon glyphIcon(char32_t icon, const QColor& colour) {
    return IconFont::icon(icon, 16, colour);
}

// A small text button with an icon, on the display or in a header.
QPushButton* actionButton(const QString& name, char32_t icon, const QString& text, QWidget* parent) {
    // The button sets just its white icon here; its text colour and background come from the style
    // sheet of the display it is placed in.
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(glyphIcon(icon, Qt::white));
    return button;
}

// The key a keyboard press stands for, or none. The numpad sends the same keys with its modifier;
// a digit of another script (Arabic-Indic) counts as its value.
std::optional<QString> keyOf(const QKeyEvent* event) {
    // Symbols are matched by key code first, whichever physical key produced them; the typed text
    // is consulted only for what the switch leaves undecided.
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Equal:
        return Calc::kEquals.toString();
    case Qt::Key_Backspace:
        return Calc::kBackspace.toString();
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return Calc::kClear.toString();
    case Qt::Key_Plus:
        return Calc::kAdd.toString();
    case Qt::Key_Minus:
        return Calc::kSubtract.toString();
    case Qt::Key_Asterisk:
    case Qt::Key_multiply:
        return Calc::kMultiply.toString();
    case Qt::Key_Slash:
    case Qt::Key_division:
        return Calc::kDivide.toString();
    case Qt::Key_Percent:
        return Calc::kPercent.toString();
    case Qt::Key_Period:
        return Calc::kPoint.toString();
    case Qt::Key_Comma:
        // The numpad's decimal key writes a comma on some layouts.
        if (event->modifiers() & Qt::KeypadModifier)
            return Calc::kPoint.toString();
        // A comma from the main keyboard is not taken as a decimal point, and the page passes the
        // event on.
        return std::nullopt;
    default:
        break;
    }
    const QString text = event->text();
    if (text.size() == 1) {
        // Turns "٣" into "3", so the calculator receives the same key strings from the keyboard as
        // from the keypad.
        if (text.front().isDigit() && text.front().digitValue() >= 0)
            return QString::number(text.front().digitValue());
        if (text == u"×"_s || text == u"÷"_s || text == u"−"_s)
            return text;
        // The Arabic decimal separator counts as the point.
        if (text == u"٫"_s)
            return Calc::kPoint.toString();
    }
    return std::nullopt;
}

} // namespace

// The order matters: the builders fill the lists and members that applyColours, arrange and
// refresh then use without checking them. The parts are created without a parent and get one when
// arrange adds them to a column.
CalculatorPage::CalculatorPage(const ShopTabContext& context, QWidget* parent)
    : QWidget(parent)
    , m_colours(T::Colours::of(context.palette)) {
    setObjectName(u"calculatorPage"_s);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(LangService::t(u"calculator_title"_s));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"calculatorScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An always visible bar keeps the content's width steady when a tool or the history makes the
    // page taller than the window.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll area must not take the focus, or typed digits would go to it instead of to the
    // page's keyPressEvent.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_scroll);

    m_content = new QWidget;
    m_content->setObjectName(u"calculatorContent"_s);
    m_content->setMaximumWidth(T::maxContentWidth);
    // The outer widget fills the viewport while m_content stops at its maximum width, so on a wide
    // window the content sits centred with free space on both sides.
    auto* outer = new QWidget;
    auto* centring = new QHBoxLayout(outer);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addWidget(m_content);
    m_scroll->setWidget(outer);

    auto* column = new QVBoxLayout(m_content);
    column->setSpacing(T::gap);
    m_header = buildHeader();
    column->addWidget(m_header);
    m_columns = new QBoxLayout(QBoxLayout::TopToBottom);
    m_columns->setSpacing(T::gap);
    m_first = new QVBoxLayout;
    m_first->setSpacing(T::gap);
    m_second = new QVBoxLayout;
    m_second->setSpacing(T::gap);
    m_columns->addLayout(m_first);
    m_columns->addLayout(m_second);
    column->addLayout(m_columns);
    column->addSpacing(T::bottomSpace);
    column->addStretch(1);

    m_strip = buildStrip();
    m_display = buildDisplay();
    m_keypad = buildKeypad();
    m_percentages = buildPercentages();
    m_toolSlot = new QWidget;
    m_toolSlot->setObjectName(u"calculatorToolSlot"_s);
    auto* slotLayout = new QVBoxLayout(m_toolSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    m_toolSlot->hide();
    // Animating the maximum height makes the layout squeeze the slot frame by frame, and the parts
    // below it move along.
    m_slotResize = new QPropertyAnimation(m_toolSlot, "maximumHeight", this);
    m_slotResize->setDuration(int(T::Tool::panelResize.count()));
    m_slotResize->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_slotResize, &QPropertyAnimation::finished, this, &CalculatorPage::slotResized);
    m_historyCard = buildHistoryCard();
    m_tip = buildTip();

    applyColours(context.palette);
    // Later palette changes take the same path as the first one above, so a new coloured part
    // needs handling in applyColours alone.
    context.follow(this, [this](const Palette& palette) { applyColours(palette); });
    arrange();
    refresh();
}

// Registers the frame for applyColours, which uses the object name as its style selector. Each
// card therefore needs a name of its own that is also a valid selector.
QFrame* CalculatorPage::card(const QString& name) {
    auto* frame = new QFrame;
    frame->setObjectName(name);
    m_cards << frame;
    return frame;
}

QWidget* CalculatorPage::buildHeader() {
    auto* header = new QWidget;
    header->setObjectName(u"calculatorHeader"_s);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = textLabel(u"calculatorTitle"_s, LangService::t(u"calculator_title"_s), T::titleFont, true);
    m_subtitle =
        textLabel(u"calculatorSubtitle"_s, LangService::t(u"calculator_subtitle"_s), T::subtitleFont, false);
    // Labels put in these two lists are recoloured with the palette; a label left out would keep
    // the colour it was created with.
    m_primaryTexts << m_title;
    m_secondaryTexts << m_subtitle;
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    auto* history = new QPushButton(LangService::t(u"calculator_history"_s), header);
    history->setObjectName(u"calculatorHistoryButton"_s);
    history->setCursor(Qt::PointingHandCursor);
    history->setIcon(glyphIcon(T::Icon::history, QColor::fromRgb(T::teal)));
    history->setStyleSheet(
        u"QPushButton { color: %1; background: transparent; border: none; font-weight: 600;"
        " padding: 6px 8px; text-align: center; }"_s.arg(QColor::fromRgb(T::teal).name()));
    connect(history, &QPushButton::clicked, this, &CalculatorPage::_openHistory);
    row->addWidget(history, 0, Qt::AlignVCenter);
    return header;
}

// Builds the tool cards in a horizontally scrolling row. The cards are kept in m_toolCards so that
// refresh can mark the open one.
QWidget* CalculatorPage::buildStrip() {
    auto* box = new QWidget;
    box->setObjectName(u"calculatorQuickTools"_s);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* head = textLabel(u"calculatorQuickToolsHeader"_s,
                           LangService::t(u"calculator_quick_tools_header"_s), T::headerFont, true);
    m_primaryTexts << head;
    column->addWidget(head);
    auto* cards = new QWidget;
    cards->setObjectName(u"calculatorQuickToolCards"_s);
    auto* row = new QHBoxLayout(cards);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(10);
    for (const QuickToolMeta& meta : QuickToolMeta::all()) {
        auto* toolCard = new QuickToolCard(meta, cards);
        // The tool is copied into the lambda, because the loop's reference is gone by the time the
        // card is clicked.
        connect(toolCard, &QAbstractButton::clicked, this, [this, tool = meta.tool] { toggleTool(tool); });
        row->addWidget(toolCard);
        m_toolCards << toolCard;
    }
    row->addStretch(1);
    auto* strip = new QScrollArea;
    strip->setObjectName(u"calculatorQuickToolStrip"_s);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    strip->setFocusPolicy(Qt::NoFocus);
    strip->setWidget(cards);
    // The scroll bar's height is added on top, so that it does not cover the cards when the row is
    // too wide and the bar appears.
    strip->setFixedHeight(T::Tool::stripHeight + strip->horizontalScrollBar()->sizeHint().height());
    column->addWidget(strip);
    return box;
}

QWidget* CalculatorPage::buildDisplay() {
    auto* display = new QFrame;
    display->setObjectName(u"calculatorDisplay"_s);
    // The rules are limited to this frame by its object name, and the second one styles the
    // buttons inside it, so buttons elsewhere on the page are untouched.
    display->setStyleSheet(
        u"QFrame#calculatorDisplay { border-radius: %1px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
        " stop:0 %2, stop:1 %3); }"
        "QFrame#calculatorDisplay QPushButton { color: %4; background: rgba(255, 255, 255, 40); border: "
        "none; text-align: center;"
        " border-radius: 12px; padding: 5px 10px; font-size: %5px; }"_s.arg(
            QString::number(T::cardRadius), QColor::fromRgb(T::teal).name(),
            QColor::fromRgb(T::tealDeep).name(), QColor::fromRgb(T::onTeal).name(),
            QString::number(T::Display::actionFont)));
    auto* column = new QVBoxLayout(display);
    column->setContentsMargins(T::cardPadding + 4, T::cardPadding, T::cardPadding + 4, T::cardPadding);
    column->setSpacing(6);

    const QColor faded = ShopPaint::withAlpha(QColor::fromRgb(T::onTeal), T::displayFade);
    auto* top = new QHBoxLayout;
    m_expression =
        textLabel(u"calculatorExpression"_s, QString(), T::Display::expressionFont, false, display);
    // Ignoring the width hint stops a long expression from widening the display and, with it, the
    // whole column.
    m_expression->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextColour(m_expression, faded);
    top->addWidget(m_expression, 1);
    auto* chip = actionButton(u"calculatorHistoryChip"_s, T::Icon::history,
                              LangService::t(u"calculator_history"_s), display);
    connect(chip, &QPushButton::clicked, this, &CalculatorPage::_openHistory);
    top->addWidget(chip);
    column->addLayout(top);

    m_number = new CalculatorNumberView(display);
    m_number->setObjectName(u"calculatorNumber"_s);
    // A long press on the number, the copy button and the keyboard's copy shortcut all end in
    // _copyResult.
    connect(m_number, &CalculatorNumberView::copyRequested, this, &CalculatorPage::_copyResult);
    column->addWidget(m_number);

    m_words = textLabel(u"calculatorWords"_s, QString(), T::Display::wordsFont, false, display);
    // Long amounts in words wrap and make the display taller instead of wider.
    m_words->setWordWrap(true);
    setTextColour(m_words, faded);
    column->addWidget(m_words);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto* copy =
        actionButton(u"calculatorCopy"_s, T::Icon::copy, LangService::t(u"calculator_copy"_s), display);
    connect(copy, &QPushButton::clicked, this, &CalculatorPage::_copyResult);
    auto* share =
        actionButton(u"calculatorShare"_s, T::Icon::share, LangService::t(u"calculator_share"_s), display);
    connect(share, &QPushButton::clicked, this, &CalculatorPage::_share);
    actions->addWidget(copy);
    actions->addWidget(share);
    actions->addStretch(1);
    column->addLayout(actions);
    return display;
}

// Builds the keys row by row from a table of key strings. The strings go to the calculator
// unchanged; the label alone depends on the language.
QWidget* CalculatorPage::buildKeypad() {
    QFrame* keypad = card(u"calculatorKeypad"_s);
    auto* column = new QVBoxLayout(keypad);
    column->setContentsMargins(T::cardPadding, T::cardPadding, T::cardPadding, T::cardPadding);
    column->setSpacing(T::Key::gap);
    // The empty string stands for a place without a key, which the loop fills with a stretch.
    const QList<QStringList> rows{{u"AC"_s, u"⌫"_s, u"%"_s, u"÷"_s},
                                  {u"7"_s, u"8"_s, u"9"_s, u"×"_s},
                                  {u"4"_s, u"5"_s, u"6"_s, u"−"_s},
                                  {u"1"_s, u"2"_s, u"3"_s, u"+"_s},
                                  {u"0"_s, u"."_s, QString(), u"="_s}};
    const QLocale figures = LangService::locale();
    // Symbols get readable object names, such as calculatorKeyDivide; a digit is missing from the
    // table and falls back to itself, as in calculatorKey7.
    static const QHash<QString, QString> names{
        {u"AC"_s, u"Clear"_s}, {u"⌫"_s, u"Backspace"_s}, {u"%"_s, u"Percent"_s},
        {u"÷"_s, u"Divide"_s}, {u"×"_s, u"Multiply"_s},  {u"−"_s, u"Subtract"_s},
        {u"+"_s, u"Add"_s},    {u"."_s, u"Point"_s},     {u"="_s, u"Equals"_s}};
    for (const QStringList& keys : rows) {
        auto* row = new QHBoxLayout;
        row->setSpacing(T::Key::gap);
        for (const QString& key : keys) {
            if (key.isEmpty()) {
                row->addStretch(1);
                continue;
            }
            // The point shows the language's decimal separator, a comma in many languages, while
            // the key sent is still Calc::kPoint.
            const QString label =
                key == Calc::kPoint ? figures.decimalPoint() : LangService::withDigitsOf(key, figures);
            auto* button = new CalculatorKey(key, label, keypad);
            button->setObjectName(u"calculatorKey"_s + names.value(key, key));
            if (key == Calc::kClear)
                button->setAccessibleName(LangService::t(u"calculator_clear"_s));
            else if (key == Calc::kBackspace)
                button->setAccessibleName(LangService::t(u"calculator_delete_digit"_s));
            // The key is captured by value since the table lives only as long as this method. Keys
            // take no focus themselves, so without the explicit setFocus a tool's field would keep
            // the typing.
            connect(button, &QPushButton::clicked, this, [this, key] {
                // A click on the keypad brings the typing back from a tool's field.
                setFocus(Qt::OtherFocusReason);
                _onKey(key);
            });
            // A stretch of 2 against 1 makes the zero key about twice as wide as its neighbours.
            row->addWidget(button, key == u"0"_s ? 2 : 1);
            m_keys << button;
        }
        column->addLayout(row);
    }
    return keypad;
}

QWidget* CalculatorPage::buildPercentages() {
    QFrame* box = card(u"calculatorPercentages"_s);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(T::cardPadding, T::cardPadding, T::cardPadding, T::cardPadding);
    auto* head = textLabel(u"calculatorPercentagesHeader"_s,
                           LangService::t(u"calculator_common_percentages"_s), T::headerFont, true);
    m_primaryTexts << head;
    column->addWidget(head);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (const int percent : {5, 10, 15, 20, 25, 50}) {
        // The direction marks are stripped because this text stands alone on a button.
        auto* chip = new QPushButton(plain(figure(QString::number(percent) + u'%')), box);
        chip->setObjectName(u"calculatorChip%1"_s.arg(percent));
        chip->setCursor(Qt::PointingHandCursor);
        // The chip can be reached with Tab, but a click on it leaves the focus where it was.
        chip->setFocusPolicy(Qt::TabFocus);
        chip->setMinimumHeight(36);
        // Six chips share a narrow row however wide their texts are.
        chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        connect(chip, &QPushButton::clicked, this, [this, percent] { _applyPercentChip(percent); });
        row->addWidget(chip, 1);
        // Kept so that applyColours can restyle the chips, whose border follows the palette.
        m_chips << chip;
    }
    column->addLayout(row);
    return box;
}

QWidget* CalculatorPage::buildHistoryCard() {
    QFrame* box = card(u"calculatorHistoryCard"_s);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(T::cardPadding, T::cardPadding, T::cardPadding, T::cardPadding);
    auto* head = new QHBoxLayout;
    auto* title = textLabel(u"calculatorHistoryHeader"_s,
                            LangService::t(u"calculator_calculation_history_header"_s), T::headerFont, true);
    m_primaryTexts << title;
    head->addWidget(title, 1);
    auto* clear = new QPushButton(LangService::t(u"calculator_clear"_s), box);
    clear->setObjectName(u"calculatorHistoryClear"_s);
    clear->setCursor(Qt::PointingHandCursor);
    clear->setStyleSheet(
        u"QPushButton { color: %1; background: transparent; border: none; font-weight: 600; }"_s.arg(
            QColor::fromRgb(T::danger).name()));
    // Emptying the history also hides this card, because refresh leads to rebuildHistory.
    connect(clear, &QPushButton::clicked, this, [this] {
        m_calculator.clearHistory();
        refresh();
    });
    head->addWidget(clear);
    column->addLayout(head);
    // The rows have a layout of their own, so rebuildHistory can empty it without touching the
    // header and the clear button.
    m_historyRows = new QVBoxLayout;
    m_historyRows->setSpacing(0);
    column->addLayout(m_historyRows);
    return box;
}

// The tip uses fixed teal colours and is in none of the recoloured lists, so it looks the same in
// every palette.
QWidget* CalculatorPage::buildTip() {
    auto* tip = new QFrame;
    tip->setObjectName(u"calculatorTip"_s);
    tip->setStyleSheet(u"QFrame#calculatorTip { background-color: %1; border-radius: 12px; }"_s.arg(
        QColor::fromRgb(T::tealTint).name()));
    auto* row = new QHBoxLayout(tip);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    row->addWidget(shopGlyph(T::Icon::lightBulb, 18, QColor::fromRgb(T::tealDeep), tip), 0, Qt::AlignTop);
    // The bold label and the text as plain labels: neither is ever read as markup.
    const QColor ink = QColor::fromRgb(T::tealDeep);
    auto* label = textLabel(u"calculatorTipLabel"_s, LangService::t(u"calculator_tip_label"_s).trimmed(),
                            T::smallFont + 1, true, tip);
    auto* text = textLabel(u"calculatorTipText"_s, LangService::t(u"calculator_tip_text"_s), T::smallFont + 1,
                           false, tip);
    text->setWordWrap(true);
    setTextColour(label, ink);
    setTextColour(text, ink);
    row->addWidget(label, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return tip;
}

// Chooses one or two columns from the page's width and puts the parts into them. It runs from the
// constructor and on each resize, so the real width corrects the first guess.
void CalculatorPage::arrange() {
    const bool two = width() >= T::twoColumnsFrom;
    // Most resizes don't cross the threshold and end here. m_arranged lets the very first call
    // through, when m_twoColumns holds no meaningful answer yet.
    if (m_arranged && two == m_twoColumns)
        return;
    m_arranged = true;
    m_twoColumns = two;
    // This list gives the order from top to bottom in the single column; the two-column branch
    // names its parts itself, so a new part has to be added in both places.
    const QList<QWidget*> parts{m_strip,    m_display,     m_keypad, m_percentages,
                                m_toolSlot, m_historyCard, m_tip};
    // Only the layout items go (a widget's item never owns its widget), with the old stretches.
    for (QVBoxLayout* layout : {m_first, m_second}) {
        while (QLayoutItem* item = layout->takeAt(0))
            delete item;
    }
    // The same widgets move between the arrangements; nothing typed in a tool is lost.
    if (two) {
        // Display and keypad stand side by side with the rest, and the closing stretches keep both
        // columns aligned to the top.
        m_columns->setDirection(QBoxLayout::LeftToRight);
        for (QWidget* part : {m_display, m_keypad})
            m_first->addWidget(part);
        m_first->addStretch(1);
        for (QWidget* part : {m_strip, m_percentages, m_toolSlot, m_historyCard, m_tip})
            m_second->addWidget(part);
        m_second->addStretch(1);
        // The first column stays at its fixed width and the second takes what remains.
        m_columns->setStretch(0, 0);
        m_columns->setStretch(1, 1);
        m_display->setFixedWidth(T::keypadColumnWidth);
        m_keypad->setFixedWidth(T::keypadColumnWidth);
    } else {
        m_columns->setDirection(QBoxLayout::TopToBottom);
        for (QWidget* part : parts)
            m_first->addWidget(part);
        m_first->addStretch(1);
        // setFixedWidth in the other branch set both the minimum and the maximum, so both have to
        // be released or the parts would keep the two-column width.
        m_display->setMinimumWidth(0);
        m_display->setMaximumWidth(QWIDGETSIZE_MAX);
        m_keypad->setMinimumWidth(0);
        m_keypad->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    const int pad = two ? T::padding : T::narrowPadding;
    qobject_cast<QBoxLayout*>(m_content->layout())->setContentsMargins(pad, pad, pad, pad);
}

// Brings the display, the open tool mark and the inline history in line with the state. The
// calculator is not observed, so each handler that changes it calls this afterwards, and new ones
// must do the same.
void CalculatorPage::refresh() {
    m_number->setText(shownNumber());
    m_expression->setText(figure(m_calculator.expression()));
    const QString words = shownWords();
    m_words->setText(words);
    // Hiding the empty label gives its line back to the layout.
    m_words->setVisible(!words.isEmpty());
    // m_selectedTool is empty when no tool is open and then equals no card's tool, which closes
    // them all.
    for (QuickToolCard* toolCard : m_toolCards)
        toolCard->setOpen(m_selectedTool == toolCard->meta().tool);
    rebuildHistory();
}

// Replaces the inline tiles with fresh ones for the newest entries. Each tile carries its entry's
// index, so tiles left over from before a change would recall the wrong calculation.
void CalculatorPage::rebuildHistory() {
    while (QLayoutItem* item = m_historyRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<CalculatorHistoryEntry>& history = m_calculator.history();
    m_historyCard->setVisible(!history.isEmpty());
    // Shows at most inlineEntries rows; the sheet opened by _openHistory lists the complete
    // history.
    for (int i = 0; i < std::min<int>(history.size(), T::History::inlineEntries); ++i) {
        auto* tile = new CalculatorHistoryTile(history.at(i), m_colours);
        connect(tile, &QPushButton::clicked, this, [this, i] {
            m_calculator.recall(i);
            refresh();
        });
        m_historyRows->addWidget(tile);
    }
}

// Gives the number in the language's digits, or the translated error text, which has no digits to
// convert.
QString CalculatorPage::shownNumber() const {
    if (m_calculator.isError())
        return LangService::t(u"calculator_error"_s);
    return LangService::withDigitsOf(m_calculator.display(), LangService::locale());
}

// Reads the expression back from the label without its direction marks, so it reflects the last
// refresh rather than the calculator's present state.
QString CalculatorPage::shownExpression() const {
    return plain(m_expression->text());
}

// An error, a missing result and a number that cannot be put into words all give an empty string,
// which makes refresh hide the line.
QString CalculatorPage::shownWords() const {
    if (m_calculator.isError() || !m_calculator.lastResult())
        return {};
    return BusinessCalculator::numberToWords(*m_calculator.lastResult()).value_or(QString());
}

// Handles keypad clicks and typed keys alike, and decides whether the number should spring.
void CalculatorPage::_onKey(const QString& key) {
    // Both values are taken before onKey, since the test below compares the state before and after
    // the key.
    const qsizetype before = m_calculator.history().size();
    const std::optional<double> last = m_calculator.lastResult();
    m_calculator.onKey(key);
    refresh();
    // Springs for "=" when it gave a valid result and something changed. A history going from 2
    // entries to 3 is enough, and so is a different result at the same size; pressing "=" again
    // with neither change leaves the number still.
    const bool result = key == Calc::kEquals && m_calculator.justEvaluated() && !m_calculator.isError() &&
                        (m_calculator.history().size() != before || m_calculator.lastResult() != last);
    if (result)
        m_number->spring();
}

void CalculatorPage::_applyPercentChip(int percent) {
    // Read before the chip is applied, because applyPercentChip can replace the display. On an
    // error or an entry that is not a number the call is still made, but without a spring.
    const bool applies = !m_calculator.isError() && BusinessCalculator::readEntry(m_calculator.display());
    m_calculator.applyPercentChip(percent);
    refresh();
    if (applies)
        m_number->spring();
}

// Copies the calculator's own copyText, not the text on screen, and confirms with a notice in the
// page's teal.
void CalculatorPage::_copyResult() {
    SnackBarOptions copiedNotice;
    copiedNotice.duration = T::Display::copiedNotice;
    Clipboard::setText(m_calculator.copyText());
    SnackBar::showStyled(this, LangService::t(u"calculator_copied_snackbar"_s), QColor::fromRgb(T::teal),
                         QColor::fromRgb(T::onTeal), 12, copiedNotice);
}

// Shares the calculation as text. The figures come straight from the calculator, not in the
// language's digits; in the error state the translated error text is shared.
void CalculatorPage::_share() {
    const QString expression = m_calculator.expression().trimmed();
    const QString shown = m_calculator.isError() ? shownNumber() : m_calculator.display();
    // Right after an evaluation, the expression "12 × 3" with 36 on display gives "12 × 3 = 36";
    // while a number is still being typed, the number goes alone.
    const QString text = m_calculator.justEvaluated() && !expression.isEmpty() && !m_calculator.isError()
                             ? expression + u" = "_s + shown
                             : shown;
    auto* dialog = new ShareDialog(ShareContent::ofText(text, LangService::t(u"calculator_title"_s)), this);
    dialog->setObjectName(u"calculatorShareDialog"_s);
    // The dialog opens without blocking and deletes itself when closed, so no member has to keep
    // track of it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

BottomSheet* CalculatorPage::historySheet() const {
    return m_historySheet.data();
}

// Opens the full history over the page. Two buttons lead here, and the check below prevents a
// second sheet while one still exists.
void CalculatorPage::_openHistory() {
    if (m_historySheet)
        return;
    // Half the window's height is measured once, on opening, and passed as the list's cap.
    const int half = window()->height() / 2;
    auto* content = new CalculatorHistorySheet(m_calculator.history(), m_colours, half);
    BottomSheet* sheet = BottomSheet::show(this, content);
    m_historySheet = sheet;
    // The lambdas hold a guarded pointer, which turns null if the sheet is destroyed before they
    // run.
    QPointer<BottomSheet> guard(sheet);
    connect(content, &CalculatorHistorySheet::recallRequested, this, [this, guard](int index) {
        if (guard)
            guard->close();
        // The index matches the history as it was when the sheet was built, so it has to be used
        // before anything else changes that history.
        m_calculator.recall(index);
        refresh();
    });
    connect(content, &CalculatorHistorySheet::clearAllRequested, this, [this, guard] {
        if (guard)
            guard->close();
        m_calculator.clearHistory();
        refresh();
    });
}

// Opens a tool, swaps the open one for another, or closes it when its own card is clicked again.
// The slot moves from its current height to the new one, and slotResized tidies up at the end.
void CalculatorPage::toggleTool(QuickTool tool) {
    const bool animate = m_toolSlot->isVisible() || isVisible();
    // Taken before anything is changed, so a click in the middle of a movement continues from the
    // height on screen instead of jumping.
    const int from = m_toolSlot->isVisible() ? m_toolSlot->height() : 0;
    m_slotResize->stop();
    // stop() does not emit finished, so slotResized won't run for an interrupted fold, and its
    // leftover panel has to go here.
    delete m_closingPanel;
    const bool closing = m_selectedTool == tool;
    if (m_toolPanel) {
        // A closing panel stays in place while the slot folds away.
        if (closing && animate)
            m_closingPanel = m_toolPanel;
        else
            delete m_toolPanel;
        // Cleared in both cases: from here on m_toolPanel means an open panel, and null tells the
        // code below and slotResized that the slot should end up hidden.
        m_toolPanel = nullptr;
    }
    if (closing) {
        m_selectedTool.reset();
    } else {
        m_selectedTool = tool;
        // Each opening starts afresh, with empty fields.
        const QLocale numbers = CurrencyProvider::of(this).fmt().locale();
        m_toolPanel = new QuickToolPanel(QuickToolMeta::of(tool), numbers, m_colours, m_toolSlot);
        m_toolSlot->layout()->addWidget(m_toolPanel);
    }
    // On a page that isn't visible the final state is set directly, without waiting for an
    // animation to finish.
    if (!animate) {
        m_toolSlot->setVisible(m_toolPanel != nullptr);
        m_toolSlot->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        // The slot's height changes from where it stands to the new panel's (or to nothing).
        int to = 0;
        if (m_toolPanel) {
            // The slot has to be visible for the layout to give it room while it grows.
            m_toolSlot->show();
            const int width = std::max(1, m_toolSlot->width());
            // Wrapped text makes a panel's height depend on its width, so heightForWidth is
            // preferred where the panel supports it.
            to = m_toolPanel->hasHeightForWidth() ? m_toolPanel->heightForWidth(width)
                                                  : m_toolPanel->sizeHint().height();
        }
        // The cap goes on before the animation starts, so the new panel doesn't flash at full
        // height. Opening runs from 0 to, say, 240, switching from 240 to the next panel's height,
        // and closing from 240 to 0.
        m_toolSlot->setMaximumHeight(from);
        m_slotResize->setStartValue(from);
        m_slotResize->setEndValue(to);
        m_slotResize->start();
    }
    refresh();
}

// Removes the panel that was folding away, hides an empty slot and lifts the height cap; with the
// cap left on, an open panel that later needs more height would be cut off.
void CalculatorPage::slotResized() {
    delete m_closingPanel;
    m_toolSlot->setVisible(m_toolPanel != nullptr);
    m_toolSlot->setMaximumHeight(QWIDGETSIZE_MAX);
}

bool CalculatorPage::isToolSlotResizing() const {
    return m_slotResize->state() == QAbstractAnimation::Running;
}

// Receives keys while the page has the focus, and also those a child passes up unhandled.
void CalculatorPage::keyPressEvent(QKeyEvent* event) {
    // A tool's field keeps its own typing.
    if (qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        // Keys that a line edit ignores arrive here too; handing them to the base class keeps them
        // from changing the calculation behind the tool.
        QWidget::keyPressEvent(event);
        return;
    }
    // Checked before the modifier test, which would reject the shortcut because of its Control or
    // Command key.
    if (event->matches(QKeySequence::Copy)) {
        _copyResult();
        event->accept();
        return;
    }
    // Shift and the keypad modifier are left out on purpose: "+", "*" and "%" need Shift on many
    // layouts, and numpad keys carry the keypad modifier.
    const Qt::KeyboardModifiers blocking = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!(event->modifiers() & blocking)) {
        if (const std::optional<QString> key = keyOf(event)) {
            _onKey(*key);
            event->accept();
            return;
        }
    }
    // Unknown keys go to the base class, which ignores them so that the parent can have them.
    QWidget::keyPressEvent(event);
}

void CalculatorPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown, the calculator takes the typing unless something inside it already has it.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        setFocus(Qt::OtherFocusReason);
}

void CalculatorPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void CalculatorPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_colours.background);
}

// Applies a palette to the parts built so far. It needs the scroll area's widget and the history
// card to exist, so the constructor calls it after the builders.
void CalculatorPage::applyColours(const Palette& palette) {
    m_colours = T::Colours::of(palette);
    QPalette ground = m_scroll->viewport()->palette();
    ground.setColor(QPalette::Window, m_colours.background);
    m_scroll->viewport()->setPalette(ground);
    m_scroll->viewport()->setAutoFillBackground(true);
    // QScrollArea::setWidget turns this fill on; switching it off lets the viewport's background
    // show through between the cards.
    m_scroll->widget()->setAutoFillBackground(false);
    // The rule names the frame's own id, so the border and background don't spread to frames and
    // labels inside the card.
    for (QFrame* frame : m_cards)
        frame->setStyleSheet(
            u"QFrame#%1 { background-color: %2; border: 1px solid %3; border-radius: %4px; }"_s.arg(
                frame->objectName(), m_colours.surface.name(), m_colours.border.name(),
                QString::number(T::cardRadius)));
    for (PlainLabel* label : m_primaryTexts)
        setTextColour(label, m_colours.textPrimary);
    for (PlainLabel* label : m_secondaryTexts)
        setTextColour(label, m_colours.textSecondary);
    for (CalculatorKey* key : m_keys)
        key->setColours(m_colours);
    for (QuickToolCard* toolCard : m_toolCards)
        toolCard->setColours(m_colours);
    for (QPushButton* chip : m_chips)
        chip->setStyleSheet(u"QPushButton { background-color: %1; color: %2; border: 1px solid %3;"
                            " border-radius: 18px; font-weight: 600; }"
                            "QPushButton:hover { border-color: %2; }"_s.arg(
                                QColor::fromRgb(T::tealTint).name(), QColor::fromRgb(T::tealDeep).name(),
                                m_colours.border.name()));
    // An open panel is recoloured in place, which keeps what was typed in it; one opened later
    // gets m_colours when it is created.
    if (m_toolPanel)
        m_toolPanel->setColours(m_colours);
    // History tiles take their colours in the constructor and have no way to change them, so they
    // are built anew.
    rebuildHistory();
    update();
}
