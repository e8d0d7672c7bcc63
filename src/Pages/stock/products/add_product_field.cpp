/*
 * Builds a form field as a column of optional caption, editor and hidden error label. The
 * constructor creates either m_line or m_lines and leaves the other null, and the later methods
 * pick the editor by testing m_line. Both editors report edits through the one textChanged signal.
 * setError shows the message and rebuilds the editor's style from the palette kept in m_palette.
 */
#include "Pages/stock/products/add_product_field.h"

#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/products_theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

AddProductField::AddProductField(const QString& objectName, const QString& caption, const QString& hint,
                                 Editor editor, const Palette& palette, QWidget* parent)
    : QWidget(parent)
    , m_palette(palette) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // With an empty caption no label is made and m_caption stays null, so the editor moves to the
    // top of the column.
    if (!caption.isEmpty()) {
        m_caption = new QLabel(caption, this);
        m_caption->setFont(ProductPaint::font(T::Font::small + 1, true));
        m_caption->setStyleSheet(u"color: %1;"_s.arg(T::css(palette.textSecondary)));
        column->addWidget(m_caption);
    }
    // The constructor's palette parameter hides QWidget::palette(), hence the this->. The hint
    // colour goes in through the palette, as editorStyle does not set one.
    QPalette hints = this->palette();
    hints.setColor(QPalette::PlaceholderText, palette.textMuted);
    hints.setColor(QPalette::Text, palette.textPrimary);
    if (editor == Editor::Line) {
        m_line = new QLineEdit(this);
        m_line->setObjectName(objectName);
        m_line->setPlaceholderText(hint);
        m_line->setFixedHeight(T::Size::fieldHeight);
        m_line->setFont(ProductPaint::font(T::Font::body + 1));
        m_line->setStyleSheet(editorStyle(palette, false));
        m_line->setPalette(hints);
        // QLineEdit sends this for setText as well as for typing, so filling the field from code
        // also reaches the listeners.
        connect(m_line, &QLineEdit::textChanged, this, &AddProductField::textChanged);
        column->addWidget(m_line);
    } else {
        m_lines = new QPlainTextEdit(this);
        m_lines->setObjectName(objectName);
        m_lines->setPlaceholderText(hint);
        // Tab moves on to the next field, as in the one-line editor, instead of entering a tab
        // character.
        m_lines->setTabChangesFocus(true);
        m_lines->setFont(ProductPaint::font(T::Font::body + 1));
        const int line = m_lines->fontMetrics().lineSpacing();
        // Measured after setFont, so it follows the font in use: a line spacing of 18 gives 2 * 18
        // + 26 = 62 px.
        m_lines->setFixedHeight(2 * line + 26);
        // The shared style names QLineEdit in its selectors, which would not match this widget.
        // setError must make the same replacement.
        m_lines->setStyleSheet(editorStyle(palette, false).replace(u"QLineEdit"_s, u"QPlainTextEdit"_s));
        m_lines->setPalette(hints);
        connect(m_lines, &QPlainTextEdit::textChanged, this, &AddProductField::textChanged);
        column->addWidget(m_lines);
    }
    m_error = new QLabel(this);
    m_error->setObjectName(objectName + u"Error"_s);
    m_error->setFont(ProductPaint::font(T::Font::small + 1));
    m_error->setStyleSheet(u"color: %1;"_s.arg(T::css(QColor(T::Colour::danger))));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
}

QString AddProductField::editorStyle(const Palette& palette, bool failed) {
    const QString border = T::css(failed ? QColor(T::Colour::danger) : palette.border);
    const QString fill = T::css(palette.isDark ? palette.surfaceAlt : QColor(T::Colour::onFill));
    // On focus the border grows from 1 to 2 px while the side padding drops from 12 to 11, so the
    // text stays 13 px from the edge and does not jump.
    return u"QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: %4px; padding: 0 "
           u"12px; }"
           "QLineEdit:focus { border: 2px solid %5; padding: 0 11px; }"_s.arg(
               fill, T::css(palette.textPrimary), border, QString::number(T::Size::fieldRadius),
               T::css(palette.primary));
}

QString AddProductField::text() const {
    return m_line ? m_line->text() : m_lines->toPlainText();
}

void AddProductField::setText(const QString& text) {
    if (m_line)
        m_line->setText(text);
    else
        m_lines->setPlainText(text);
}

void AddProductField::setError(const QString& message) {
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    // An empty message also brings back the normal border, so this one call both sets and clears
    // the failed look.
    QString style = editorStyle(m_palette, !message.isEmpty());
    if (m_line)
        m_line->setStyleSheet(style);
    else
        m_lines->setStyleSheet(style.replace(u"QLineEdit"_s, u"QPlainTextEdit"_s));
}

QString AddProductField::error() const {
    // isHidden looks at the label's own flag. isVisible would be false whenever the surrounding
    // form is not on screen, and a set error would then be missed.
    return m_error->isHidden() ? QString() : m_error->text();
}

QWidget* AddProductField::editor() const {
    return m_line ? static_cast<QWidget*>(m_line) : static_cast<QWidget*>(m_lines);
}
