/*
 * Implements a list that unfolds in place, with a search field, an optional count, rows painted by
 * a delegate and a text for when nothing matches. It does no filtering: search text goes out as a
 * signal, and the owner answers by handing in new entries. A choice likewise only emits the row's
 * key, and the owner marks it by setting the chosen key. Opening and closing run through one tween
 * whose value drives both the height and the opacity.
 */
#include "Pages/setup/setup_picker.h"

#include "Pages/setup/setup_paint.h"
#include "Pages/setup/setup_search_field.h"
#include "Pages/setup/setup_theme.h"
#include "Pages/setup/setup_tween.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/item_choice.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QAbstractListModel>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kChosenRole = Qt::UserRole + 2;
// Each row is this much taller than its card, and the delegate leaves half of it above and half
// below, so neighbouring cards stand 6 pixels apart.
constexpr int kRowGap = 6;
} // namespace

// The rows of one picker; the views read them by role and the delegate paints them.
class SetupPickerModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces all rows in a model reset, which makes the view drop its current row. The chosen
    // key is left alone, so a chosen row that a search removed is marked again once it returns.
    void setEntries(QList<SetupPickerEntry> entries) {
        beginResetModel();
        m_entries = std::move(entries);
        endResetModel();
    }
    const QList<SetupPickerEntry>& entries() const { return m_entries; }
    const QString& chosenKey() const { return m_chosen; }

    void setChosenKey(const QString& key) {
        m_chosen = key;
        if (!m_entries.isEmpty()) {
            // The mark may leave one row and reach another, so the whole range is announced
            // instead of looking both up. The guard above keeps an empty model from announcing a
            // range that ends at row -1.
            emit dataChanged(index(0), index(int(m_entries.size()) - 1), {kChosenRole});
        }
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat list: rows have no children, so a valid parent reports none.
        return parent.isValid() ? 0 : int(m_entries.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_entries.size()) {
            return {};
        }
        const SetupPickerEntry& entry = m_entries.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            // Title and subtitle are joined for assistive technology, as in "Title, subtitle". The
            // delegate doesn't paint this text; it reads the entry's fields directly.
            return entry.subtitle.isEmpty() ? entry.title : entry.title + u", "_s + entry.subtitle;
        case kKeyRole:
            return entry.key;
        case kChosenRole:
            // An empty chosen key means nothing is chosen, so even an entry with an empty key
            // isn't marked.
            return !m_chosen.isEmpty() && entry.key == m_chosen;
        default:
            return {};
        }
    }

private:
    QList<SetupPickerEntry> m_entries;
    QString m_chosen;
};

namespace {

// Paints a row as a small card: badge, title and subtitle, and for the chosen row an accent border
// with a check at the end.
class SetupPickerDelegate : public QStyledItemDelegate {
public:
    // The model is borrowed, not owned, and has to be the very one the view shows, because
    // painting looks entries up by the view's row number.
    SetupPickerDelegate(const SetupPickerModel* model, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_model(model) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {200, SetupTheme::kRowHeight + kRowGap};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const SetupPickerEntry& entry = m_model->entries().at(index.row());
        const bool chosen = index.data(kChosenRole).toBool();
        const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
        const bool focused = option.state.testFlag(QStyle::State_HasFocus);
        const QColor accent = QColor::fromRgba(SetupTheme::kAccent);

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
        // Takes 3 pixels off the top and bottom for the gap between rows, and 1 off each side.
        const QRectF box = QRectF(option.rect).adjusted(1, kRowGap / 2.0, -1, -kRowGap / 2.0);
        QColor fill = QColor::fromRgba(chosen ? SetupTheme::kAccentLight
                                              : (hovered ? SetupTheme::kFieldBackground : SetupTheme::kCard));
        const QColor border = chosen || focused ? accent : QColor::fromRgba(SetupTheme::kDivider);
        // The transparent shadow makes the card skip its shadow layers, which would spill into the
        // gap between rows.
        SetupPaint::card(*painter, box, 12, fill, border, chosen ? 1.5 : 1.0, Qt::transparent);

        const qreal badgeSize = SetupTheme::kRowBadge;
        const QRectF badge(box.left() + 8, box.center().y() - badgeSize / 2, badgeSize, badgeSize);
        painter->setPen(Qt::NoPen);
        painter->setBrush(chosen ? accent : QColor::fromRgba(SetupTheme::kFieldBackground));
        painter->drawRoundedRect(badge, 10, 10);
        painter->setPen(QColor::fromRgba(chosen ? SetupTheme::kOnAccent : SetupTheme::kTextPrimary));
        // An icon badge holds a glyph that needs the icon font, while a text badge shrinks when
        // its symbol is long.
        painter->setFont(entry.badgeIsIcon ? IconFont::font(SetupTheme::kIconFont)
                                           : SetupPaint::badgeFont(entry.badge, SetupTheme::kBodyFont,
                                                                   SetupTheme::kBadgeFontLong - 2));
        painter->drawText(badge, Qt::AlignCenter, entry.badge);

        const qreal checkSize = 20;
        const qreal left = badge.right() + 10;
        // A chosen row gives up 36 pixels at the end: 10 of margin, 20 for the check and 6 between
        // it and the text. Other rows keep just the 10, so their titles are cut later.
        const qreal right = box.right() - (chosen ? checkSize + 16 : 10);
        const bool twoLines = !entry.subtitle.isEmpty();
        // With a subtitle the title takes 20 pixels from 8 below the card's top, and the subtitle
        // follows at 27. Without one the title gets the full height and is centred.
        const QRectF titleRect(left, twoLines ? box.top() + 8 : box.top(), right - left,
                               twoLines ? 20 : box.height());
        painter->setPen(QColor::fromRgba(chosen ? SetupTheme::kAccent : SetupTheme::kTextPrimary));
        painter->setFont(SetupPaint::textFont(SetupTheme::kBodyFont, QFont::DemiBold));
        SetupPaint::elidedText(*painter, titleRect, Qt::AlignLeft | Qt::AlignVCenter, entry.title);
        if (twoLines) {
            painter->setPen(QColor::fromRgba(SetupTheme::kTextSecondary));
            painter->setFont(SetupPaint::textFont(SetupTheme::kSmallFont));
            SetupPaint::elidedText(*painter, QRectF(left, box.top() + 27, right - left, 16),
                                   Qt::AlignLeft | Qt::AlignVCenter, entry.subtitle);
        }
        if (chosen) {
            painter->setPen(accent);
            painter->setFont(IconFont::font(SetupTheme::kIconFont));
            painter->drawText(
                QRectF(box.right() - checkSize - 10, box.center().y() - checkSize / 2, checkSize, checkSize),
                Qt::AlignCenter, IconFont::glyph(SetupTheme::kIconCheckCircle));
        }
        painter->restore();
    }

private:
    const SetupPickerModel* m_model;
};

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    // A plain widget doesn't paint its palette's window colour by itself; without this the line
    // would be invisible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(SetupTheme::kDivider));
    line->setPalette(palette);
    return line;
}

} // namespace

// The later initialisers read m_texts and not the parameter, which has been moved from by then.
// The name prefix goes into the object names, so two pickers on one page can be told apart.
SetupPicker::SetupPicker(Texts texts, QWidget* parent)
    : QWidget(parent)
    , m_texts(std::move(texts))
    , m_search(new SetupSearchField(m_texts.namePrefix, m_texts.searchHint, this))
    , m_count(new PlainLabel(this))
    , m_list(new QListView(this))
    , m_empty(new PlainLabel(m_texts.emptyText, this))
    , m_model(new SetupPickerModel(this))
    , m_reveal(new SetupTween(this, SetupTheme::kPickerToggle, QEasingCurve::OutCubic, 0)) {
    setObjectName(m_texts.namePrefix + u"Picker"_s);

    m_count->setObjectName(m_texts.namePrefix + u"Count"_s);
    m_count->setFont(SetupPaint::textFont(SetupTheme::kSmallFont, QFont::DemiBold));
    SetupPaint::setTextColour(m_count, QColor::fromRgba(SetupTheme::kTextSecondary));

    m_list->setObjectName(m_texts.namePrefix + u"List"_s);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new SetupPickerDelegate(m_model, m_list));
    m_list->setFixedHeight(SetupTheme::kPickerListHeight);
    m_list->setFrameShape(QFrame::NoFrame);
    // Holds because the delegate gives the same size for every row; the view can then lay out long
    // lists without measuring each one.
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(ItemChoice::install(m_list), &ItemChoice::chosen, this, &SetupPicker::choose);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    // The filter sits on the list itself, not its viewport, because the list is what holds the
    // keyboard focus and receives the key presses.
    m_list->installEventFilter(this);

    m_empty->setObjectName(m_texts.namePrefix + u"Empty"_s);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(SetupPaint::textFont(SetupTheme::kBodyFont));
    m_empty->setMinimumHeight(72);
    SetupPaint::setTextColour(m_empty, QColor::fromRgba(SetupTheme::kTextSecondary));
    m_empty->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(divider(this));
    layout->addWidget(m_search);
    layout->addWidget(m_count);
    layout->addWidget(m_list);
    layout->addWidget(m_empty);
    m_count->setVisible(!m_texts.countKey.isEmpty());

    connect(m_search, &SetupSearchField::textChanged, this, &SetupPicker::searchChanged);
    connect(m_list, &QListView::clicked, this, &SetupPicker::choose);
    connect(m_reveal, &SetupTween::changed, this, &SetupPicker::applyReveal);
    // Starts folded; setOpen shows it.
    hide();
}

// Swaps the rows and then shows either the list or the empty text, never both. The count appears
// only when there are rows and a count key was given. Scrolling to the top lets a new search
// result be read from its first row.
void SetupPicker::setEntries(QList<SetupPickerEntry> entries) {
    m_model->setEntries(std::move(entries));
    const int count = m_model->rowCount();
    const bool any = count > 0;
    m_list->setVisible(any);
    m_empty->setVisible(!any);
    m_count->setVisible(any && !m_texts.countKey.isEmpty());
    if (!m_texts.countKey.isEmpty()) {
        m_count->setText(LangService::plural(m_texts.countKey, count));
    }
    m_list->scrollToTop();
}

int SetupPicker::entryCount() const {
    return m_model->rowCount();
}

// The row must be between 0 and entryCount() - 1. The reference points into the model's list, so
// it must not be kept across setEntries.
const SetupPickerEntry& SetupPicker::entry(int row) const {
    return m_model->entries().at(row);
}

void SetupPicker::setChosenKey(const QString& key) {
    m_model->setChosenKey(key);
}

QString SetupPicker::chosenKey() const {
    return m_model->chosenKey();
}

// Changes the state at once and leaves the visible part to the tween. Asking for the current state
// does nothing, so a running animation isn't restarted.
void SetupPicker::setOpen(bool open) {
    if (m_open == open) {
        return;
    }
    m_open = open;
    if (open) {
        // The height is capped at 0 before showing, otherwise the picker could appear at full size
        // for a moment before unfolding.
        setMaximumHeight(0);
        show();
    }
    // With no visible parent nobody would see the animation, so the tween jumps to its end and the
    // final layout is applied immediately.
    if (!parentWidget() || !parentWidget()->isVisible()) {
        m_reveal->jump(open ? 1 : 0);
        applyReveal(m_reveal->value());
        return;
    }
    m_reveal->setTarget(open ? 1 : 0);
    // Applies the present value without waiting for the tween's next change. On closing a fully
    // open picker that value is 1 against a target of 0, so the fade is set up at full opacity
    // first.
    applyReveal(m_reveal->value());
}

// Turns the tween's value into height and opacity. While the value is on its way the picker is
// capped and faded; once it equals the target, both limits are removed, and a closed picker is
// hidden.
void SetupPicker::applyReveal(double reveal) {
    const bool settled = reveal == m_reveal->target();
    // Hiding comes before the height cap is lifted below, so a closing picker doesn't spring back
    // to full size.
    if (settled && !m_open) {
        hide();
    }
    if (settled) {
        setMaximumHeight(QWIDGETSIZE_MAX);
        setGraphicsEffect(nullptr);
        // Removing the effect from the widget also deletes it, so the pointer must be cleared or
        // the next animation would use a dead object.
        m_fade = nullptr;
        if (m_open) {
            emit opened();
        }
        return;
    }
    if (!m_fade) {
        m_fade = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_fade);
    }
    m_fade->setOpacity(reveal);
    // Scales the natural height: at a reveal of 0.5, a picker that wants 400 pixels gets 200.
    setMaximumHeight(int(reveal * sizeHint().height()));
}

// Shared end of the mouse and keyboard paths. An invalid index, such as Enter pressed with no
// current row, is ignored. The mark doesn't move here; that takes setChosenKey.
void SetupPicker::choose(const QModelIndex& index) {
    if (index.isValid()) {
        emit chosen(index.data(kKeyRole).toString());
    }
}

bool SetupPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            choose(m_list->currentIndex());
            // The key is consumed even when no row is current, so it reaches neither the list's
            // own handling nor the widgets around it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
