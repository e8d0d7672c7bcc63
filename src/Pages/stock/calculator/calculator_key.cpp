/*
 * Turns a key string into a styled button. The kind is worked out once from the string in the
 * constructor, and setColours picks fill, text colour, size and weight from it, so a palette
 * change repeats the styling without looking at the key again.
 */
#include "Pages/stock/calculator/calculator_key.h"

#include "services/stock/business_calculator.h"

using namespace Qt::StringLiterals;
namespace T = CalculatorTheme;

CalculatorKey::CalculatorKey(const QString& key, const QString& label, QWidget* parent)
    : QPushButton(label, parent)
    , m_key(key)
    , m_kind(kindOf(key)) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(T::Key::height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Gives the key a complete look from the light palette until its owner passes the colours in
    // use.
    setColours(T::Colours::of(Palette::light()));
}

CalculatorKey::Kind CalculatorKey::kindOf(const QString& key) {
    using C = BusinessCalculator;
    if (key == C::kEquals)
        return Kind::Equals;
    if (key == C::kClear)
        return Kind::Clear;
    if (key == C::kBackspace)
        return Kind::Backspace;
    // The size test matters because contains() looks for a substring: an empty key would match,
    // and so would "÷×".
    if (key.size() == 1 && u"÷×−+%"_s.contains(key))
        return Kind::Operator;
    // Everything left over counts as a number key, the decimal point included.
    return Kind::Number;
}

void CalculatorKey::setColours(const CalculatorTheme::Colours& colours) {
    QColor fill = colours.keyFill;
    QColor text = colours.textPrimary;
    int pixels = T::Key::font;
    int weight = 500;
    switch (m_kind) {
    case Kind::Number:
        break;
    case Kind::Operator:
        fill = QColor::fromRgb(T::tealTint);
        text = QColor::fromRgb(T::teal);
        weight = 700;
        break;
    case Kind::Equals:
        fill = QColor::fromRgb(T::teal);
        text = QColor::fromRgb(T::onTeal);
        pixels = T::Key::largeFont;
        weight = 700;
        break;
    case Kind::Clear:
        fill = QColor::fromRgb(T::dangerTint);
        text = QColor::fromRgb(T::danger);
        weight = 700;
        break;
    case Kind::Backspace:
        fill = QColor::fromRgb(T::amberTint);
        text = QColor::fromRgb(T::amber);
        pixels = T::Key::largeFont;
        break;
    }
    // The pressed shade is derived from the fill, so it follows whichever kind and palette were
    // chosen.
    setStyleSheet(u"QPushButton { background-color: %1; color: %2; border: none; border-radius: %3px;"
                  " font-size: %4px; font-weight: %5; }"
                  "QPushButton:pressed { background-color: %6; }"_s.arg(
                      fill.name(), text.name(), QString::number(T::Key::radius), QString::number(pixels),
                      QString::number(weight), fill.darker(108).name()));
}
