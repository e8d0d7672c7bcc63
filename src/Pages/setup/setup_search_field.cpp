/*
 * Puts a search icon, a line edit and a clear button in one row and paints the rounded box around
 * them. A change of the edit's text first shows or hides the clear button and then goes out as
 * textChanged, whether it came from typing or from clearAndUnfocus(). The box's border depends on
 * the focus of a child, so an event filter on the edit asks for a repaint when that focus changes.
 */
#include "Pages/setup/setup_search_field.h"

#include "Pages/setup/setup_paint.h"
#include "Pages/setup/setup_theme.h"
#include "platform/ui/icon_font.h"
#include "services/lang_service.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

using namespace Qt::StringLiterals;

SetupSearchField::SetupSearchField(const QString& namePrefix, const QString& hint, QWidget* parent)
    : QFrame(parent)
    , m_icon(new QLabel(this))
    , m_edit(new QLineEdit(this))
    , m_clear(new QToolButton(this)) {
    setObjectName(namePrefix + u"SearchBox"_s);
    setFixedHeight(SetupTheme::kSearchHeight);

    m_icon->setFont(IconFont::font(SetupTheme::kIconFont - 2));
    m_icon->setText(IconFont::glyph(SetupTheme::kIconSearch));
    SetupPaint::setTextColour(m_icon, QColor::fromRgba(SetupTheme::kTextSecondary));

    m_edit->setObjectName(namePrefix + u"Search"_s);
    m_edit->setPlaceholderText(hint);
    // Read out also once typed into, when the placeholder has gone.
    m_edit->setAccessibleName(hint);
    m_edit->setFrame(false);
    m_edit->setFont(SetupPaint::textFont(SetupTheme::kBodyFont));
    SetupPaint::styleLineEdit(m_edit);

    m_clear->setObjectName(namePrefix + u"SearchClear"_s);
    m_clear->setFont(IconFont::font(SetupTheme::kSmallFont));
    m_clear->setText(IconFont::glyph(SetupTheme::kIconClose));
    m_clear->setAccessibleName(LangService::t(u"setup_clear_search"_s));
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setAutoRaise(true);
    // A press on the cross must not pull the focus over to it: the edit keeps the focus until
    // clearAndUnfocus() drops it, and Tab skips the cross.
    m_clear->setFocusPolicy(Qt::NoFocus);
    SetupPaint::setTextColour(m_clear, QColor::fromRgba(SetupTheme::kTextSecondary));
    m_clear->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 8, 0);
    layout->setSpacing(8);
    layout->addWidget(m_icon);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_clear);

    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        emit textChanged(text);
    });
    connect(m_clear, &QToolButton::clicked, this, &SetupSearchField::clearAndUnfocus);
}

QString SetupSearchField::text() const {
    return m_edit->text();
}

// The edit reports a change only if it held text, so listeners get the empty string before the
// focus leaves. On an empty field only the focus goes.
void SetupSearchField::clearAndUnfocus() {
    m_edit->clear();
    m_edit->clearFocus();
}

void SetupSearchField::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor border = m_edit->hasFocus() ? QColor::fromRgba(SetupTheme::kAccent)
                                             : QColor::fromRgba(SetupTheme::kCardBorder);
    SetupPaint::card(painter, QRectF(rect()), 12, QColor::fromRgba(SetupTheme::kFieldBackground), border, 1,
                     Qt::transparent);
    QFrame::paintEvent(event);
}

bool SetupSearchField::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed. It still goes on to the edit, which needs it for its own cursor
    // and selection.
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    return QFrame::eventFilter(watched, event);
}
