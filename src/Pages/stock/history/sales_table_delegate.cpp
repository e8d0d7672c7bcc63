/*
 * Draws the status and action columns itself and leaves the other columns to the standard
 * delegate. The actions are not widgets: painting, clicks and tooltips each ask actionRect for the
 * same squares, so what is drawn and what reacts agree. An action is a plain index that also
 * selects its icon and its tooltip key. A click leaves as actionTriggered, and nothing is carried
 * out here.
 */
#include "Pages/stock/history/sales_table_delegate.h"

#include "Pages/stock/history/sales_history_format.h"
#include "Pages/stock/history/sales_history_model.h"
#include "Pages/stock/history/sales_history_theme.h"
#include "platform/ui/icon_font.h"
#include "services/lang_service.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

using namespace Qt::StringLiterals;
namespace T = SalesHistoryTheme;

namespace {
constexpr int kActionSide = 28;
// Indexed by SalesTableDelegate::Action, as are the keys in tooltipKey: the enum and both lists
// must keep the same order.
constexpr char32_t kActionIcons[] = {T::Icons::eye, T::Icons::pencil, T::Icons::printer, T::Icons::more};
} // namespace

QRect SalesTableDelegate::actionRect(const QRect& cell, int action, Qt::LayoutDirection direction) {
    const int top = cell.center().y() - kActionSide / 2;
    // Each square starts 30 pixels after the one before. In a left-to-right cell starting at x =
    // 100, action 2 has offset 4 + 2 * 30 = 64 and its square starts at 164; right to left, the
    // same offset is counted from the right edge.
    const int offset = 4 + action * (kActionSide + 2);
    const int left =
        direction == Qt::RightToLeft ? cell.right() - offset - kActionSide : cell.left() + offset;
    return {left, top, kActionSide, kActionSide};
}

QString SalesTableDelegate::tooltipKey(int action) {
    static const QStringList keys = {u"sales_history_action_view"_s, u"sales_history_action_edit"_s,
                                     u"sales_history_action_print_receipt"_s, u"sales_history_action_more"_s};
    // An index outside the list gives an empty key.
    return keys.value(action);
}

void SalesTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const int column = index.column();
    if (column != SalesHistoryModel::Status && column != SalesHistoryModel::Actions) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The painter is shared with the cells drawn next, so the font, pen, brush and hints set here
    // must be undone by the restore at the end.
    painter->save();
    // The standard painting is skipped for these two columns, so the model's row background has to
    // be filled here.
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.isValid())
        painter->fillRect(option.rect, background.value<QColor>());
    painter->setRenderHint(QPainter::Antialiasing);
    // The pill's colours come from the sale itself, not from its text. The view must therefore use
    // SalesHistoryModel directly; with a proxy model between them this cast gives null.
    const auto* model = qobject_cast<const SalesHistoryModel*>(index.model());
    if (column == SalesHistoryModel::Status && model) {
        const auto state = SalesHistoryFormat::stockState(model->at(index.row()));
        QFont font = option.font;
        font.setPixelSize(11);
        font.setBold(true);
        painter->setFont(font);
        const QString text = index.data().toString();
        // The pill fits its translated text with 10 pixels on either side. Its height of 22 with a
        // radius of 11 gives fully round ends.
        const int width = QFontMetrics(font).horizontalAdvance(text) + 20;
        const bool rtl = option.direction == Qt::RightToLeft;
        QRect pill(rtl ? option.rect.right() - 4 - width : option.rect.left() + 4,
                   option.rect.center().y() - 11, width, 22);
        painter->setPen(Qt::NoPen);
        painter->setBrush(SalesHistoryFormat::statusFill(state));
        painter->drawRoundedRect(pill, 11, 11);
        painter->setPen(SalesHistoryFormat::statusText(state));
        painter->drawText(pill, Qt::AlignCenter, text);
    } else {
        painter->setFont(IconFont::font(16));
        painter->setPen(QColor::fromRgb(T::grey));
        for (int action = 0; action < ActionCount; ++action)
            painter->drawText(actionRect(option.rect, action, option.direction), Qt::AlignCenter,
                              IconFont::glyph(kActionIcons[action]));
    }
    painter->restore();
}

QSize SalesTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // 4 * 30 + 8 = 128 pixels: the last square ends at 4 + 3 * 30 + 28 = 122, which leaves 6
    // pixels after it. A new action widens the column through ActionCount.
    if (index.column() == SalesHistoryModel::Actions)
        size.setWidth(ActionCount * (kActionSide + 2) + 8);
    size.setHeight(T::rowHeight);
    return size;
}

bool SalesTableDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (index.column() == SalesHistoryModel::Actions && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The event position and option.rect are both in the view's viewport coordinates, so they
        // compare directly; the signal carries the global position instead.
        for (int action = 0; action < ActionCount; ++action)
            if (actionRect(option.rect, action, option.direction).contains(mouse->position().toPoint())) {
                emit actionTriggered(index.row(), action, mouse->globalPosition().toPoint());
                return true;
            }
        // A release between the squares is consumed too, without a signal, so the standard
        // handling never sees a release in this column.
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool SalesTableDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Between the squares no action is hit, and the event goes on to the standard tooltip handling
    // below.
    if (index.column() == SalesHistoryModel::Actions && event->type() == QEvent::ToolTip) {
        for (int action = 0; action < ActionCount; ++action)
            if (actionRect(option.rect, action, option.direction).contains(event->pos())) {
                QToolTip::showText(event->globalPos(), LangService::t(tooltipKey(action)), view);
                return true;
            }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
