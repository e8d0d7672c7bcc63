/*
 * Builds a labelled input box and keeps its border in step with focus and error state. The
 * constructor creates one editor, one-line or multi-line, and leaves the other pointer null;
 * text(), setText() and editor() pick by that. Focus changes arrive through an event filter on the
 * editor, messages through setError(). Both end in restyle(), which reads m_focused and the
 * message label and rewrites the box's style sheet.
 */
#include "Pages/records/record_form_field.h"

#include "Pages/records/records_style.h"
#include "Pages/records/records_theme.h"
#include "platform/ui/plain_label.h"

#include <cmath>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = RecordsTheme;
namespace S = RecordsStyle;

RecordFormField::RecordFormField(const QString& name, const QString& label, const QString& hint, QRgb accent,
                                 Editor editor, const QString& prefix, QWidget* parent)
    : QWidget(parent)
    , m_accent(accent) {
    setObjectName(name + u"Field"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* title = new QLabel(label, this);
    title->setObjectName(name + u"Label"_s);
    title->setFont(S::font(13, true));
    title->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::chipText)));
    column->addWidget(title);

    m_box = new QFrame(this);
    m_box->setObjectName(name + u"Box"_s);
    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(4);
    if (!prefix.isEmpty()) {
        auto* prefixLabel = new PlainLabel(prefix, m_box);
        prefixLabel->setObjectName(name + u"Prefix"_s);
        prefixLabel->setFont(S::font(15, true));
        prefixLabel->setStyleSheet(
            u"color: %1; background: transparent; border: none;"_s.arg(S::css(T::Colour::muted)));
        row->addWidget(prefixLabel);
    }
    // The box draws the fill and border, so either editor is transparent and frameless inside it;
    // otherwise a second background or frame would show within the rounded box.
    const QString editorSheet =
        u"background: transparent; border: none; color: %1; font-size: 15px;"_s.arg(S::css(T::Colour::text));
    if (editor == Editor::Line) {
        m_line = new QLineEdit(m_box);
        m_line->setObjectName(name);
        m_line->setPlaceholderText(hint);
        m_line->setFrame(false);
        m_line->setStyleSheet(editorSheet);
        m_box->setFixedHeight(T::Size::fieldHeight);
        row->addWidget(m_line, 1);
    } else {
        m_lines = new QPlainTextEdit(m_box);
        m_lines->setObjectName(name);
        m_lines->setPlaceholderText(hint);
        // Without this, Tab would type a tab character instead of moving on to the next field.
        m_lines->setTabChangesFocus(true);
        m_lines->setFrameShape(QFrame::NoFrame);
        m_lines->setStyleSheet(editorSheet);
        m_lines->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Room for two lines plus 16 pixels: a line spacing of 18 gives 2 * 18 + 16 = 52. Longer
        // text scrolls vertically.
        const int twoLines = 2 * QFontMetrics(S::font(15)).lineSpacing() + 16;
        m_lines->setFixedHeight(twoLines);
        row->setContentsMargins(10, 4, 10, 4);
        row->addWidget(m_lines, 1);
    }
    // Needs m_line or m_lines to be set, so it comes after the branch. Focus events go to the
    // editor, not to this widget, which is why they are watched there.
    this->editor()->installEventFilter(this);
    column->addWidget(m_box);

    m_error = new PlainLabel(this);
    m_error->setObjectName(name + u"Error"_s);
    m_error->setFont(S::font(12));
    m_error->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::invalid)));
    m_error->hide();
    column->addWidget(m_error);
    restyle();
}

QWidget* RecordFormField::editor() const {
    return m_line ? static_cast<QWidget*>(m_line) : static_cast<QWidget*>(m_lines);
}

QString RecordFormField::text() const {
    return m_line ? m_line->text() : m_lines->toPlainText();
}

void RecordFormField::setText(const QString& text) {
    if (m_line)
        m_line->setText(text);
    else
        m_lines->setPlainText(text);
}

// The text goes in before restyle(), which decides between red and normal by whether the label's
// text is empty.
void RecordFormField::setError(const QString& message) {
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    restyle();
}

QString RecordFormField::error() const {
    return m_error->text();
}

bool RecordFormField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_focused = event->type() == QEvent::FocusIn;
        restyle();
    }
    return QWidget::eventFilter(watched, event);
}

void RecordFormField::restyle() {
    const bool invalid = !m_error->text().isEmpty();
    QRgb border = T::Colour::fieldBorder;
    QString width = u"1px"_s;
    // An error outranks focus: a focused field with a message gets the invalid colour, a focused
    // one without gets m_accent, and both use the focusBorder width. With neither, the 1px
    // fieldBorder stays.
    if (m_focused || invalid) {
        border = invalid ? T::Colour::invalid : m_accent;
        width = QString::number(T::Size::focusBorder) + u"px"_s;
    }
    // The #name selector limits the rule to the box. Style sheets pass down to child widgets, so a
    // bare rule would also apply to the prefix label and the editor inside.
    m_box->setStyleSheet(u"#%1 { background: %2; border: %3 solid %4; border-radius: %5px; }"_s.arg(
        m_box->objectName(), S::css(T::Colour::fieldFill), width, S::css(border),
        QString::number(T::Size::fieldRadius)));
}
