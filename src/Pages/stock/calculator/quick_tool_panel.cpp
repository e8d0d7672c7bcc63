/*
 * Builds the panel of one quick tool and keeps its figures in step with its two fields. Every edit
 * runs _calc, which hands the raw texts and the tax mode to QuickToolFormulas and writes back
 * errors, box borders and figures. The colours that do not depend on the input are set by restyle,
 * and styleModes draws the two tax buttons. Since _calc alone paints the field boxes, whatever
 * changes the colours or the mode calls restyle and then _calc.
 */
#include "Pages/stock/calculator/quick_tool_panel.h"

#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;
namespace T = CalculatorTheme;

namespace {

// The size is in pixels, not points. The object name also serves as the handle by which style
// sheets can pick out the widget.
PlainLabel* label(const QString& name, const QString& text, int pixels, bool bold, QWidget* parent) {
    auto* item = new PlainLabel(text, parent);
    item->setObjectName(name);
    QFont font = item->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    item->setFont(font);
    return item;
}

// Sets both roles because labels draw with WindowText and line edits with Text, so one helper
// serves both kinds of widget.
void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

// Two errors have a message of their own; whatever else makes a field invalid asks for a number.
QString errorKey(NumberParser::Error error) {
    switch (error) {
    case NumberParser::Error::TooManyDecimals:
        return u"calculator_two_decimals"_s;
    case NumberParser::Error::OutOfRange:
        return u"calculator_number_too_large"_s;
    default:
        return u"calculator_enter_number"_s;
    }
}

// The colour of a figure: the tool's own; the change and the profit turn red below zero.
QColor figureColour(const QuickToolMeta& meta, const QuickToolResult& result) {
    // Only these two tools signal a negative result by colour. The first output decides for all
    // the figures: with a first value of -5 they all turn red, while 0 or a missing value leaves
    // the tool's colour.
    const bool turnsRed = meta.tool == QuickTool::change || meta.tool == QuickTool::profit;
    const std::optional<double> first =
        result.outputs.isEmpty() ? std::nullopt : result.outputs.first().value;
    if (turnsRed && first && *first < 0)
        return QColor::fromRgb(T::danger);
    return QColor::fromRgb(meta.colour);
}

} // namespace

QuickToolPanel::QuickToolPanel(const QuickToolMeta& meta, const QLocale& numbers,
                               const CalculatorTheme::Colours& colours, QWidget* parent)
    : QFrame(parent)
    , m_meta(meta)
    , m_numbers(numbers)
    , m_colours(colours) {
    // The name carries the tool's name, and restyle builds its selector from it. A bare QFrame
    // selector would also match the nested boxes and the labels, since QLabel is a QFrame, and
    // each would get the card's border.
    setObjectName(u"calculatorToolPanel_"_s + meta.name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::cardPadding, T::cardPadding, T::cardPadding, T::cardPadding);
    column->setSpacing(12);

    // The title row: the icon on a faint tile of the tool's colour, the title in upper case.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    auto* tile = label(u"calculatorToolIcon"_s, meta.icon, T::Tool::percentIconFont - 4, true, this);
    tile->setFixedSize(T::Tool::tileSize, T::Tool::tileSize);
    tile->setAlignment(Qt::AlignCenter);
    QColor tint = QColor::fromRgb(meta.colour);
    tint.setAlphaF(T::Tool::tintOpacity);
    // The tile's background is written as #AARRGGBB because the short form of name() drops the
    // alpha and would fill the tile with the full colour.
    tile->setStyleSheet(u"background-color: %1; color: %2; border-radius: 8px;"_s.arg(
        tint.name(QColor::HexArgb), QColor::fromRgb(meta.colour).name()));
    m_title =
        label(u"calculatorToolTitle"_s, LangService::t(meta.titleKey).toUpper(), T::smallFont, true, this);
    QFont spaced = m_title->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    m_title->setFont(spaced);
    titleRow->addWidget(tile);
    titleRow->addWidget(m_title, 1);
    column->addLayout(titleRow);

    // Only the tax tool gets mode buttons. For the other tools m_addButton, m_removeButton and
    // m_modeLook stay null, which styleModes and setAddTax test.
    if (meta.tool == QuickTool::tax) {
        auto* modes = new QHBoxLayout;
        modes->setSpacing(8);
        m_addButton = new QPushButton(LangService::t(u"calculator_add_tax"_s), this);
        m_addButton->setObjectName(u"calculatorAddTax"_s);
        m_removeButton = new QPushButton(LangService::t(u"calculator_remove_tax"_s), this);
        m_removeButton->setObjectName(u"calculatorRemoveTax"_s);
        for (QPushButton* button : {m_addButton, m_removeButton}) {
            button->setCheckable(true);
            button->setCursor(Qt::PointingHandCursor);
            button->setMinimumHeight(36);
            modes->addWidget(button, 1);
        }
        // Each tick stores the shift and repaints just the two buttons; the rest of the panel does
        // not depend on it.
        m_modeLook = new QVariantAnimation(this);
        m_modeLook->setDuration(int(T::Tool::modeLook.count()));
        connect(m_modeLook, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_modeShift = value.toDouble();
            styleModes();
        });
        connect(m_addButton, &QPushButton::clicked, this, [this] { setAddTax(true); });
        connect(m_removeButton, &QPushButton::clicked, this, [this] { setAddTax(false); });
        column->addLayout(modes);
    }

    // Builds both fields with the same code. The five lists are appended to together, so index 0
    // is the first field and index 1 the second in each of them, which _calc relies on.
    const QStringList labelKeys{meta.firstLabelKey, meta.secondLabelKey};
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        auto* fieldLabel =
            label(u"calculatorToolFieldLabel"_s + n, LangService::t(labelKeys[i]), T::smallFont, false, this);
        auto* box = new QFrame(this);
        box->setObjectName(u"calculatorToolFieldBox"_s + n);
        box->setMinimumHeight(T::Tool::fieldHeight);
        auto* boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(12, 0, 12, 0);
        auto* field = new QLineEdit(box);
        field->setObjectName(u"calculatorToolField"_s + n);
        field->setFrame(false);
        field->setPlaceholderText(LangService::withDigitsOf(u"0"_s, LangService::locale()));
        field->setAccessibleName(fieldLabel->text());
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        boxRow->addWidget(field, 1);
        // Only the second field can carry a suffix; where there is none its label is hidden and
        // takes no room in the row.
        const QString suffix = i == 1 ? meta.secondSuffix : QString();
        auto* suffixLabel = label(u"calculatorToolSuffix"_s + n, suffix, T::headerFont, false, box);
        suffixLabel->setVisible(!suffix.isEmpty());
        boxRow->addWidget(suffixLabel);
        auto* error = label(u"calculatorToolFieldError"_s + n, QString(), T::smallFont, false, this);
        error->setWordWrap(true);
        error->hide();
        column->addWidget(fieldLabel);
        column->addWidget(box);
        column->addWidget(error);
        // The connection is made while the panel is still half built, so the constructor must not
        // set a field's text before its end: _calc reads both fields.
        connect(field, &QLineEdit::textChanged, this, [this] { _calc(); });
        m_fields << field;
        m_fieldBoxes << box;
        m_fieldLabels << fieldLabel;
        m_fieldErrors << error;
        m_suffixes << suffixLabel;
    }

    // The figures share one row equally.
    m_outputRow = new QFrame(this);
    m_outputRow->setObjectName(u"calculatorToolOutputs"_s);
    auto* outputs = new QHBoxLayout(m_outputRow);
    outputs->setContentsMargins(14, 10, 14, 10);
    // A trial run with empty texts tells how many figures the tool has, so the cells can be made
    // before anything is typed. Their captions and values are left blank here and filled by _calc.
    const QuickToolResult empty = QuickToolFormulas::compute(meta.tool, {}, {}, m_numbers, m_addTax);
    for (int i = 0; i < empty.outputs.size(); ++i) {
        const QString n = QString::number(i + 1);
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        auto* outputLabel =
            label(u"calculatorToolOutputLabel"_s + n, QString(), T::smallFont, false, m_outputRow);
        auto* value = label(u"calculatorToolOutput"_s + n, QString(), T::Tool::outputFont, true, m_outputRow);
        cell->addWidget(outputLabel);
        cell->addWidget(value);
        outputs->addLayout(cell, 1);
        m_outputLabels << outputLabel;
        m_outputValues << value;
    }
    column->addWidget(m_outputRow);
    // Both calls come last: restyle uses the title and the output row, and _calc fills the labels
    // and draws the field boxes, so all of them must exist by now.
    restyle();
    _calc();
}

// Switches the tax mode. The figures follow at once, while the look of the buttons glides if the
// panel is visible and jumps if it is not.
void QuickToolPanel::setAddTax(bool add) {
    const bool changed = add != m_addTax;
    m_addTax = add;
    // The glide starts from the present shift, not from an end, so a change of mind halfway turns
    // back smoothly: stopped at 0.4, it runs from 0.4 to the new end.
    if (m_modeLook && changed && isVisible()) {
        m_modeLook->stop();
        m_modeLook->setStartValue(m_modeShift);
        m_modeLook->setEndValue(add ? 1.0 : 0.0);
        m_modeLook->start();
    } else {
        m_modeShift = add ? 1 : 0;
    }
    // Runs even when the mode is unchanged. A click on the active button has already unchecked it,
    // as it is checkable, and styleModes, called by restyle, checks it again.
    restyle();
    _calc();
}

// Removes the two direction marks that _calc puts round each value, so the caller gets plain
// figures in the order of the cells.
QStringList QuickToolPanel::shownFigures() const {
    QStringList figures;
    for (const PlainLabel* value : m_outputValues)
        figures << value->text().remove(u'\u2066').remove(u'\u2069');
    return figures;
}

void QuickToolPanel::setColours(const CalculatorTheme::Colours& colours) {
    m_colours = colours;
    restyle();
    // Needed after restyle because the field boxes take their fill and border from m_colours too,
    // but only _calc knows whether the border is the plain or the error one.
    _calc();
}

// Works everything out again from the two texts and the mode and keeps no earlier result, so it
// can be called at any time after construction.
void QuickToolPanel::_calc() {
    const QuickToolResult result = QuickToolFormulas::compute(m_meta.tool, m_fields[0]->text(),
                                                              m_fields[1]->text(), m_numbers, m_addTax);
    // The pointers reach into the local result, which lives until the end of the function.
    const QList<const QuickToolInput*> inputs{&result.first, &result.second};
    for (int i = 0; i < 2; ++i) {
        const bool valid = inputs[i]->isValid();
        // Each field is judged separately, so one can show an error while the other is fine. A
        // valid field's message is emptied and hidden, and the layout closes the gap.
        m_fieldErrors[i]->setText(valid ? QString() : LangService::t(errorKey(inputs[i]->error)));
        m_fieldErrors[i]->setVisible(!valid);
        const QColor line = valid ? m_colours.border : QColor::fromRgb(T::danger);
        m_fieldBoxes[i]->setStyleSheet(u"QFrame#%1 { background-color: %2; border: 1px solid %3;"
                                       " border-radius: 10px; }"_s.arg(m_fieldBoxes[i]->objectName(),
                                                                       m_colours.surface.name(),
                                                                       line.name()));
    }
    const QLocale figures = LangService::locale();
    const QColor colour = figureColour(m_meta, result);
    // Stops at the shorter list: the cells were counted once in the constructor, so a result with
    // another number of figures cannot run past either end.
    for (int i = 0; i < m_outputValues.size() && i < result.outputs.size(); ++i) {
        const QuickToolOutput& output = result.outputs.at(i);
        m_outputLabels[i]->setText(LangService::t(output.labelKey));
        // U+2066/U+2069 keep a figure's minus and digits in reading order in a mirrored window.
        m_outputValues[i]->setText(
            u"\u2066"_s + LangService::withDigitsOf(QuickToolFormulas::formatOutput(output), figures) +
            u"\u2069"_s);
        setTextColour(m_outputValues[i], colour);
    }
}

void QuickToolPanel::restyle() {
    setStyleSheet(u"QFrame#%1 { background-color: %2; border: 1px solid %3; border-radius: %4px; }"_s.arg(
        objectName(), m_colours.surface.name(), m_colours.border.name(), QString::number(T::cardRadius)));
    m_outputRow->setStyleSheet(
        u"QFrame#calculatorToolOutputs { background-color: %1; border: 1px solid %2;"
        " border-radius: 10px; }"_s.arg(m_colours.fieldFill.name(), m_colours.border.name()));
    // Text colours go through the palette, one widget at a time. The figures are left out, because
    // their colour depends on the result and is set in _calc.
    setTextColour(m_title, QColor::fromRgb(m_meta.colour));
    for (PlainLabel* item : m_fieldLabels)
        setTextColour(item, m_colours.textSecondary);
    for (PlainLabel* item : m_suffixes)
        setTextColour(item, m_colours.textSecondary);
    for (PlainLabel* item : m_outputLabels)
        setTextColour(item, m_colours.textSecondary);
    for (PlainLabel* item : m_fieldErrors)
        setTextColour(item, QColor::fromRgb(T::danger));
    for (QLineEdit* field : m_fields)
        setTextColour(field, m_colours.textPrimary);
    styleModes();
}

// Draws both mode buttons from m_addTax and m_modeShift. The checked state follows the mode
// immediately, while the colours follow the shift.
void QuickToolPanel::styleModes() {
    if (!m_addButton)
        return;
    const auto look = [this](QPushButton* button, bool active, double lit) {
        button->setChecked(active);
        // A lit of 0 gives the plain fill and text, 1 the teal pair, and values between mix them.
        const QColor fill = T::blend(m_colours.fieldFill, QColor::fromRgb(T::teal), lit);
        const QColor ink = T::blend(m_colours.textSecondary, QColor::fromRgb(T::onTeal), lit);
        button->setStyleSheet(u"QPushButton { background-color: %1; color: %2; border: none;"
                              " border-radius: 10px; font-weight: 600; padding: 0 10px; }"_s.arg(
                                  fill.name(QColor::HexArgb), ink.name(QColor::HexArgb)));
    };
    // The two shares add up to 1, so one button fades out as the other lights up: at a shift of
    // 0.25 "add" is lit by 0.25 and "remove" by 0.75.
    look(m_addButton, m_addTax, m_modeShift);
    look(m_removeButton, !m_addTax, 1 - m_modeShift);
}
