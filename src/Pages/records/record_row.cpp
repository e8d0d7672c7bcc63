/*
 * Shows one record as a swipeable card and turns input on it into two signals. A tap, the menu's
 * edit entry, Enter and Space emit editRequested at once. The delete routes share one path
 * instead: requestDismiss() or a swipe leads to dismissRequested, askToDelete() puts the question,
 * resolveDismiss() takes the answer, and dismissed is passed on as deleteConfirmed. The labels are
 * filled once in the constructor from the record the row keeps, so a changed record needs a new
 * row.
 */
#include "Pages/records/record_row.h"

#include "Pages/records/records_style.h"
#include "Pages/records/records_theme.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/elided_label.h"
#include "platform/ui/icon_font.h"
#include "providers/money_format.h"
#include "services/lang_service.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = RecordsTheme;
namespace S = RecordsStyle;

namespace {

// The selector must match the object name given to m_card in the constructor, and it keeps the
// border off the card's child widgets. Focus changes both values at once: true gives a 2px border
// in the profit colour, false a 1px one in the border colour.
QString cardSheet(bool focused) {
    return u"#recordRowCard { background: %1; border: %2px solid %3; border-radius: %4px; }"_s.arg(
        S::css(T::Colour::surface), focused ? u"2"_s : u"1"_s,
        S::css(focused ? T::Colour::profit : T::Colour::border), QString::number(T::Size::rowRadius));
}

// Created without a parent; the constructor hands it straight to setBackground().
QWidget* deleteStrip() {
    auto* strip = new QWidget;
    strip->setObjectName(u"recordDeleteStrip"_s);
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(u"#recordDeleteStrip { background: %1; border-radius: %2px; }"_s.arg(
        S::css(T::Colour::deleteStrip), QString::number(T::Size::rowRadius)));
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(20, 0, 20, 0);
    // The stretch pushes the trash icon to the trailing edge, the side that a swipe from end to
    // start uncovers first. The layout mirrors itself for right-to-left, so the icon follows.
    layout->addStretch(1);
    layout->addWidget(S::iconLabel(T::Icon::trash, 22, T::Colour::expense, strip));
    return strip;
}

} // namespace

RecordRow::RecordRow(const Record& record, const MoneyFormat& fmt, QWidget* parent)
    : SwipeRow(new QWidget, parent)
    , m_record(record) {
    setObjectName(u"recordRow_"_s + record.id());
    setDirection(Direction::EndToStart);
    // A dismissal waits for a decision, which askToDelete() delivers through resolveDismiss().
    setConfirmDismiss(true);
    setBackground(deleteStrip());
    // Strong focus lets both Tab and a click focus the row, which keyPressEvent() and the Delete
    // shortcut depend on.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(record.label());

    const QRgb accent = record.isSale() ? T::Colour::sale : T::Colour::expense;
    // The card is the content widget the base class was given, so everything parented to m_card
    // moves with the swipe while the delete strip lies behind it.
    m_card = content();
    m_card->setObjectName(u"recordRowCard"_s);
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(cardSheet(false));
    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(12, 10, 14, 10);
    row->setSpacing(12);
    row->addWidget(S::badge(record.isSale() ? T::Icon::sale : T::Icon::expense, accent, m_card), 0,
                   Qt::AlignVCenter);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(3);
    auto* label = new ElidedLabel(record.label(), m_card);
    label->setObjectName(u"recordLabel"_s);
    label->setFont(S::font(T::Size::labelSize, true));
    label->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::text)));
    middle->addWidget(label);
    const QString note = record.note().value_or(QString());
    // A missing note and an empty one are treated alike: no label is added, so the layout leaves
    // no blank line between label and date.
    if (!note.isEmpty()) {
        auto* noteLabel = new ElidedLabel(note, m_card);
        noteLabel->setObjectName(u"recordNote"_s);
        noteLabel->setFont(S::font(T::Size::noteSize));
        noteLabel->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::muted)));
        middle->addWidget(noteLabel);
    }
    auto* when = new PlainLabel(S::whenText(record, fmt), m_card);
    when->setObjectName(u"recordWhen"_s);
    when->setFont(S::font(T::Size::pillSize, true));
    when->setStyleSheet(u"color: %1; background: %2; border-radius: 8px; padding: 2px 8px;"_s.arg(
        S::css(T::Colour::muted), S::css(T::Colour::chip)));
    // The alignment keeps the pill as wide as its text; without it the layout would stretch the
    // coloured background across the whole column.
    middle->addWidget(when, 0, Qt::AlignLeading);
    row->addLayout(middle, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    auto* amount = new PlainLabel(S::signedAmount(record, fmt), m_card);
    amount->setObjectName(u"recordAmount"_s);
    amount->setFont(S::font(T::Size::amountSize, true));
    amount->setStyleSheet(u"color: %1;"_s.arg(S::css(accent)));
    amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    right->addWidget(amount, 0, Qt::AlignTrailing);
    auto* edit = new QWidget(m_card);
    edit->setObjectName(u"recordEditHint"_s);
    auto* editRow = new QHBoxLayout(edit);
    editRow->setContentsMargins(0, 0, 0, 0);
    editRow->setSpacing(4);
    editRow->addWidget(S::iconLabel(T::Icon::pencil, 12, T::Colour::faint, edit));
    auto* editText = new QLabel(LangService::t(u"record_edit"_s), edit);
    editText->setFont(S::font(T::Size::smallSize));
    editText->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::faint)));
    editRow->addWidget(editText);
    right->addWidget(edit, 0, Qt::AlignTrailing);
    row->addLayout(right);

    // The swipe has a button, a context menu entry and the Delete key beside it, all asking the
    // same question.
    auto* remove = new QToolButton(m_card);
    remove->setObjectName(u"recordDeleteButton"_s);
    remove->setText(IconFont::glyph(T::Icon::trash));
    remove->setFont(IconFont::font(18));
    remove->setAutoRaise(true);
    remove->setCursor(Qt::PointingHandCursor);
    // The record's label is part of the name so that a screen reader can tell the delete buttons
    // of different rows apart.
    remove->setAccessibleName(LangService::t(u"common_delete"_s) + u" "_s + record.label());
    remove->setToolTip(LangService::t(u"common_delete"_s));
    remove->setStyleSheet(u"QToolButton { color: %1; background: transparent; border: none; padding: 4px; }"
                          "QToolButton:hover, QToolButton:focus { color: %2; }"_s.arg(
                              S::css(T::Colour::faint), S::css(T::Colour::expense)));
    connect(remove, &QToolButton::clicked, this, &SwipeRow::requestDismiss);
    row->addWidget(remove, 0, Qt::AlignVCenter);

    auto* editAction = new QAction(LangService::t(u"record_edit"_s), this);
    editAction->setObjectName(u"recordEditAction"_s);
    connect(editAction, &QAction::triggered, this, [this] { emit editRequested(m_record); });
    auto* deleteAction = new QAction(LangService::t(u"common_delete"_s), this);
    deleteAction->setObjectName(u"recordDeleteAction"_s);
    deleteAction->setShortcut(QKeySequence::Delete);
    // Limits Delete to the row that has the focus. With the default window-wide context, several
    // rows in one window would claim the same key, and Qt triggers none of them when a shortcut is
    // ambiguous.
    deleteAction->setShortcutContext(Qt::WidgetShortcut);
    connect(deleteAction, &QAction::triggered, this, &SwipeRow::requestDismiss);
    addAction(editAction);
    addAction(deleteAction);
    // Qt builds the menu from the widget's own actions in the order they were added, so edit comes
    // above delete.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    setMinimumHeight(T::Size::rowHeight);

    connect(this, &SwipeRow::tapped, this, [this] { emit editRequested(m_record); });
    connect(this, &SwipeRow::dismissRequested, this, &RecordRow::askToDelete);
    connect(this, &SwipeRow::dismissed, this, [this] { emit deleteConfirmed(m_record); });
}

void RecordRow::askToDelete() {
    const QString text = LangService::t(u"record_delete_confirm"_s) + u" \""_s + m_record.label() + u"\"?"_s;
    // The answer comes through a callback. If the row has been destroyed by then, the QPointer is
    // null and the answer is dropped instead of reaching a dead object.
    QPointer<RecordRow> self(this);
    Dialogs::confirm(this, LangService::t(u"record_delete_title"_s), text, LangService::t(u"common_delete"_s),
                     LangService::t(u"common_cancel"_s), [self](bool yes) {
                         if (self)
                             self->resolveDismiss(yes);
                     });
    // The confirming answer is the destructive one: it is shown in red.
    const auto boxes = findChildren<QMessageBox*>(u"confirmDialog"_s, Qt::FindDirectChildrenOnly);
    // Relies on the dialog still being open as a direct child of the row after confirm() returns.
    // Children are listed in creation order, so last() is the newest dialog even if an earlier one
    // has not been deleted yet. If the dialog or button is not found, the button just keeps its
    // usual colour.
    if (!boxes.isEmpty()) {
        if (auto* yes = boxes.last()->findChild<QPushButton*>(u"dialogConfirm"_s))
            yes->setStyleSheet(u"color: %1; font-weight: bold;"_s.arg(S::css(T::Colour::expense)));
    }
}

// Handled keys return without calling the base class; the rest go to SwipeRow. Qt tries shortcuts
// before delivering a key press, so a Delete taken by the row's action does not arrive here as
// well and ask twice.
void RecordRow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit editRequested(m_record);
        return;
    case Qt::Key_Delete:
        requestDismiss();
        return;
    default:
        SwipeRow::keyPressEvent(event);
    }
}

void RecordRow::focusInEvent(QFocusEvent* event) {
    SwipeRow::focusInEvent(event);
    // The ring shows only when the keyboard brought the focus, not after a click.
    const Qt::FocusReason reason = event->reason();
    // Other reasons, such as the window becoming active again, leave the thin border in place too.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
        m_card->setStyleSheet(cardSheet(true));
}

// Drops the ring whatever the reason for leaving; resetting a card that had none changes nothing
// visible.
void RecordRow::focusOutEvent(QFocusEvent* event) {
    SwipeRow::focusOutEvent(event);
    m_card->setStyleSheet(cardSheet(false));
}
