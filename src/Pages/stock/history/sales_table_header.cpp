/*
 * Puts a check box in front of the first column's heading and turns a click on it into
 * selectAllRequested. Painting, the mouse handlers and the tooltip all take the square from boxIn,
 * so the box that is drawn and the area that reacts stay the same. The check state is not kept
 * here: each paint of the first section reads it from the model's header data. m_pressedBox
 * carries a press on the box over to its release.
 */
#include "Pages/stock/history/sales_table_header.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolTip>

SalesTableHeader::SalesTableHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent) {
    setObjectName(QStringLiteral("salesHistoryTableHeader"));
}

void SalesTableHeader::setFill(const QColor& fill) {
    m_fill = fill;
    viewport()->update();
}

int SalesTableHeader::boxSpace() const {
    // As far in as the rows' own box, and as wide, so the heading and the rows line up.
    return style()->pixelMetric(QStyle::PM_IndicatorWidth) + 8;
}

QRect SalesTableHeader::boxIn(const QRect& section) const {
    const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth);
    const int left = isRightToLeft() ? section.right() - 4 - side : section.left() + 4;
    return {left, section.center().y() - side / 2, side, side};
}

QRect SalesTableHeader::boxRect() const {
    // The empty rectangle contains no point, so presses and tooltips then fall through to
    // QHeaderView.
    if (count() == 0 || isSectionHidden(0))
        return {};
    const int x = sectionViewportPosition(0);
    return boxIn(QRect(x, 0, sectionSize(0), height()));
}

void SalesTableHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (logicalIndex != 0) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The heading text moves aside for the box, as the names do in the rows.
    const int space = boxSpace();
    const QRect text = isRightToLeft() ? rect.adjusted(0, 0, -space, 0) : rect.adjusted(space, 0, 0, 0);
    // The base class may change the pen, font or clip while it paints; the box must not inherit
    // that.
    painter->save();
    QHeaderView::paintSection(painter, text, logicalIndex);
    painter->restore();
    // The base class painted only the narrowed rectangle, so the strip beside it is filled here,
    // before the box goes on top.
    const QRect gap = isRightToLeft() ? QRect(text.right() + 1, rect.top(), space, rect.height())
                                      : QRect(rect.left(), rect.top(), space, rect.height());
    if (m_fill.isValid())
        painter->fillRect(gap, m_fill);
    QStyleOptionButton box;
    box.initFrom(this);
    box.rect = boxIn(rect);
    // Without a model, or without a stored check state, the value is 0, which is Qt::Unchecked.
    const auto state =
        Qt::CheckState(model() ? model()->headerData(0, Qt::Horizontal, Qt::CheckStateRole).toInt() : 0);
    box.state |= state == Qt::Checked            ? QStyle::State_On
                 : state == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                 : QStyle::State_Off;
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, this);
}

void SalesTableHeader::mousePressEvent(QMouseEvent* event) {
    // The base class does not see a press on the box, so it starts no sort, resize or section
    // move.
    m_pressedBox = event->button() == Qt::LeftButton && boxRect().contains(event->position().toPoint());
    if (m_pressedBox) {
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void SalesTableHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (m_pressedBox) {
        m_pressedBox = false;
        event->accept();
        // Dragging off the box before letting go cancels the click. The release is swallowed
        // either way, as the base class never got its press.
        if (boxRect().contains(event->position().toPoint()))
            emit selectAllRequested();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

bool SalesTableHeader::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (boxRect().contains(help->pos())) {
            QToolTip::showText(help->globalPos(), m_boxTip, viewport(), boxRect());
            return true;
        }
    }
    return QHeaderView::viewportEvent(event);
}
