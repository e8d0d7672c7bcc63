/*
 * Shows one calculation as a button holding two labels, the expression and its result. The labels
 * store text wrapped in invisible direction marks and written in the language's digits; the
 * accessible name and the two getters strip the marks again, so callers compare and read plain
 * text. Nothing is updated after construction, colours included.
 */
#include "Pages/stock/calculator/calculator_history_tile.h"

#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;
namespace T = CalculatorTheme;

namespace {

// A figure or an operation in the language's digits, kept in reading order in a mirrored window.
QString figure(const QString& text) {
    // U+2066 opens a left-to-right isolate and U+2069 closes it, so "12 − 5" is not reordered by
    // right-to-left text around it.
    return u"\u2066"_s + LangService::withDigitsOf(text, LangService::locale()) + u"\u2069"_s;
}

// Undoes the isolates of figure() but keeps the converted digits.
QString plain(QString text) {
    return text.remove(u'\u2066').remove(u'\u2069');
}

} // namespace

CalculatorHistoryTile::CalculatorHistoryTile(const CalculatorHistoryEntry& entry,
                                             const CalculatorTheme::Colours& colours, QWidget* parent)
    : QPushButton(parent)
    , m_expression(new PlainLabel(figure(entry.expression), this))
    , m_result(new PlainLabel(figure(BusinessCalculator::format(entry.result)), this)) {
    setObjectName(u"calculatorHistoryTile"_s);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(T::History::tileHeight);
    setAccessibleName(plain(m_expression->text()) + u" = "_s + plain(m_result->text()));
    m_expression->setObjectName(u"calculatorHistoryExpression"_s);
    m_result->setObjectName(u"calculatorHistoryResult"_s);
    // Without this the labels would receive the presses themselves and the button beneath them
    // would not be clicked.
    for (PlainLabel* part : {m_expression, m_result})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont bold = m_result->font();
    bold.setBold(true);
    bold.setPixelSize(T::headerFont + 1);
    m_result->setFont(bold);
    QFont regular = m_expression->font();
    regular.setPixelSize(T::headerFont);
    m_expression->setFont(regular);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 6, 4, 6);
    // The stretch gives spare width to the expression, which pushes the result to the far end of
    // the row.
    row->addWidget(m_expression, 1);
    row->addWidget(m_result);
    // The selectors use the object names set above, so renaming one there without changing it here
    // loses its style.
    setStyleSheet(u"QPushButton#calculatorHistoryTile { background: transparent; border: none;"
                  " border-radius: 8px; }"
                  "QPushButton#calculatorHistoryTile:hover { background-color: %1; }"
                  "QLabel#calculatorHistoryExpression { color: %2; }"
                  "QLabel#calculatorHistoryResult { color: %3; }"_s.arg(colours.fieldFill.name(),
                                                                        colours.textSecondary.name(),
                                                                        QColor::fromRgb(T::teal).name()));
}

QString CalculatorHistoryTile::expressionText() const {
    return plain(m_expression->text());
}

QString CalculatorHistoryTile::resultText() const {
    return plain(m_result->text());
}
