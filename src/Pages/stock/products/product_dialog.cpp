/*
 * Builds a modal box with a title, a body and a button row, and lets a coroutine wait for its
 * answer. The owner first fills it with addText, addWidget and setButtons, then awaits ask(),
 * which opens it. A button stores its result in m_result and accepts; a dismissal clears it and
 * rejects. Either way `finished` fires, and DialogAnswer hands the result to the coroutine, or an
 * empty text if the dialog is destroyed first.
 */
#include "Pages/stock/products/product_dialog.h"

#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/products_theme.h"
#include "platform/ui/plain_label.h"

#include <memory>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

namespace {

// Carries the answer; owned by the waiting coroutine, so it still wakes (with no result) when the
// dialog dies with its parent.
class DialogAnswer : public QObject {
    Q_OBJECT

public:
    // Both `finished` and `destroyed` lead here, and the first one wins. The flag is set before
    // the signal goes out, so a call made while it is being handled is dropped too.
    void give(const QString& result) {
        if (!m_given) {
            m_given = true;
            emit given(result);
        }
    }

signals:
    void given(const QString& result);

private:
    bool m_given = false;
};

} // namespace

ProductDialog::ProductDialog(QWidget* parent, const QString& title, const Palette& palette, bool dismissible)
    : QDialog(parent)
    , m_palette(palette)
    , m_dismissible(dismissible) {
    setWindowTitle(title);
    setModal(true);
    // setModal alone would block the whole application; this limits the block to the parent's
    // window.
    setWindowModality(Qt::WindowModal);
    // CustomizeWindowHint turns off the default set of title bar hints, so the title has to be
    // asked for again and the close button can be left out.
    if (!dismissible)
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                       ~Qt::WindowCloseButtonHint);
    setMinimumWidth(360);
    setStyleSheet(u"QDialog { background: %1; }"_s.arg(T::css(palette.surface)));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(14);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(u"dialogTitle"_s);
    heading->setFont(ProductPaint::font(T::Font::body + 5, true));
    heading->setStyleSheet(u"color: %1;"_s.arg(T::css(palette.textPrimary)));
    heading->setWordWrap(true);
    column->addWidget(heading);
    // Placed between heading and buttons now, so whatever is added later lands there in the order
    // of the calls.
    m_body = new QVBoxLayout;
    m_body->setSpacing(8);
    column->addLayout(m_body);
    m_buttons = new QWidget(this);
    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 6, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    column->addWidget(m_buttons);
}

void ProductDialog::addText(const QString& text) {
    auto* label = new PlainLabel(text, this);
    label->setObjectName(u"dialogText"_s);
    label->setWordWrap(true);
    label->setFont(ProductPaint::font(T::Font::body + 1));
    label->setStyleSheet(u"color: %1;"_s.arg(T::css(m_palette.textSecondary)));
    m_body->addWidget(label);
}

// The dialog becomes the parent and deletes the widget along with itself, so a caller must read
// any value from it before that happens.
void ProductDialog::addWidget(QWidget* widget) {
    widget->setParent(this);
    m_body->addWidget(widget);
}

// Adds to the row without clearing it, so a second call puts its buttons after the first ones.
void ProductDialog::setButtons(const QList<Button>& buttons) {
    auto* row = static_cast<QHBoxLayout*>(m_buttons->layout());
    for (const Button& button : buttons) {
        auto* push = new QPushButton(button.text, m_buttons);
        push->setObjectName(u"dialogButton_"_s + button.result);
        push->setCursor(Qt::PointingHandCursor);
        push->setMinimumHeight(40);
        push->setFont(ProductPaint::font(T::Font::body, true));
        // These are the Plain values: primary text on a transparent fill, later framed in the
        // palette's border colour. Filled and Danger put onFill text on a solid fill, with a
        // border of the same colour.
        QString colour = T::css(m_palette.primary);
        QString fill = u"transparent"_s;
        QString ink = colour;
        if (button.style == ButtonStyle::Filled) {
            fill = colour;
            ink = T::css(QColor(T::Colour::onFill));
        } else if (button.style == ButtonStyle::Danger) {
            colour = T::css(QColor(T::Colour::danger));
            fill = colour;
            ink = T::css(QColor(T::Colour::onFill));
        }
        push->setStyleSheet(
            u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px;"
            " padding: 0 18px; }"
            "QPushButton:focus { border: 2px solid %4; }"_s.arg(
                fill, ink, button.style == ButtonStyle::Plain ? T::css(m_palette.border) : colour,
                T::css(m_palette.primaryDark)));
        const QString result = button.result;
        connect(push, &QPushButton::clicked, this, [this, result] { choose(result); });
        row->addWidget(push);
        // Enter presses the default button unless another button has the focus. With several
        // Filled or Danger buttons, the last one added becomes the default.
        if (button.style != ButtonStyle::Plain)
            push->setDefault(true);
    }
}

void ProductDialog::choose(const QString& result) {
    // Must be stored before accept(), which emits `finished` at once, and ask() reads the result
    // in that signal's handler.
    m_result = result;
    accept();
}

void ProductDialog::reject() {
    // Esc and the window's close button: only a dismissible dialog closes, with no result.
    if (!m_dismissible)
        return;
    m_result.clear();
    QDialog::reject();
}

QCoro::Task<QString> ProductDialog::ask(ProductDialog* dialog) {
    // Turns null when the dialog is destroyed, which can happen at any time while the coroutine
    // waits.
    QPointer<ProductDialog> box(dialog);
    auto answer = std::make_unique<DialogAnswer>();
    QObject::connect(dialog, &QDialog::finished, answer.get(),
                     [box, answer = answer.get()](int) { answer->give(box ? box->result() : QString()); });
    // A dialog deleted with its parent emits no `finished`; without this connection the coroutine
    // would wait forever.
    QObject::connect(dialog, &QObject::destroyed, answer.get(),
                     [answer = answer.get()] { answer->give({}); });
    dialog->open();
    const QString result = co_await qCoro(answer.get(), &DialogAnswer::given);
    // Skipped when the dialog is already gone. deleteLater is used because the coroutine may have
    // been resumed from inside the dialog's own signal, where deleting it directly would pull it
    // from under its running code.
    if (box) {
        box->disconnect(answer.get());
        box->deleteLater();
    }
    co_return result;
}

#include "product_dialog.moc"
