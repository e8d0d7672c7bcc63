/*
 * Paints one month as a heading over a grid of numbered cells, with the given date's day
 * highlighted. Static helpers turn a date into cell positions; rows() and paintEvent both build on
 * them, so the reported height and the drawn grid use the same cell count. An invalid date gives
 * zero rows and paints nothing.
 */
#include "Pages/stock/shell/mini_calendar.h"

#include "Pages/stock/common/shop_money.h"
#include "Pages/stock/common/shop_theme.h"
#include "services/lang_service.h"

#include <QPainter>

using namespace Qt::StringLiterals;
namespace T = ShopTheme::Calendar;

namespace {
constexpr int kHeadingHeight = 24;
constexpr int kColumns = 7;
} // namespace

MiniCalendar::MiniCalendar(const Palette& palette, const QDate& date, QWidget* parent)
    : QWidget(parent)
    , m_palette(palette)
    , m_date(date) {
    setObjectName(u"shopMiniCalendar"_s);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth(), and the height would not
    // follow the column width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString MiniCalendar::heading(const QDate& date, const QLocale& figures) {
    if (!date.isValid()) {
        return {};
    }
    return LangService::withDigitsOf(LangService::locale().toString(date, u"MMM yyyy"_s), figures);
}

// dayOfWeek() runs from 1 for Monday to 7 for Sunday. 1 March 2026 is a Sunday, so 7 - 1 = 6 cells
// stay empty, cellCount() gives 6 + 31 = 37, and dayOfCell() maps cell 6 to 6 - 6 + 1 = day 1.
int MiniCalendar::leadingCells(const QDate& date) {
    return QDate(date.year(), date.month(), 1).dayOfWeek() - 1;
}

int MiniCalendar::cellCount(const QDate& date) {
    return leadingCells(date) + date.daysInMonth();
}

int MiniCalendar::dayOfCell(const QDate& date, int cell) {
    return cell - leadingCells(date) + 1;
}

void MiniCalendar::setShopPalette(const Palette& palette) {
    m_palette = palette;
    update();
}

void MiniCalendar::setDate(const QDate& date) {
    // Must run before m_date changes, since rows() reads the old date. Adding 6 before dividing
    // rounds up: 37 cells give 43 / 7 = 6 rows, 34 give 5. An invalid date on either side counts
    // as a change and skips the comparison.
    const bool rowsChange = !m_date.isValid() || !date.isValid() || rows() != (cellCount(date) + 6) / 7;
    m_date = date;
    if (rowsChange) {
        updateGeometry();
    }
    update();
}

int MiniCalendar::rows() const {
    return m_date.isValid() ? (cellCount(m_date) + kColumns - 1) / kColumns : 0;
}

bool MiniCalendar::hasHeightForWidth() const {
    return true;
}

int MiniCalendar::heightForWidth(int width) const {
    return kHeadingHeight + rows() * (width / kColumns);
}

QSize MiniCalendar::sizeHint() const {
    return {264, heightForWidth(264)};
}

void MiniCalendar::paintEvent(QPaintEvent*) {
    if (!m_date.isValid()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont headingFont = painter.font();
    headingFont.setPixelSize(T::headingFont);
    headingFont.setBold(true);
    painter.setFont(headingFont);
    painter.setPen(m_palette.textPrimary);
    // Right to left, the heading starts at the right and the week runs from the right.
    const bool mirrored = isRightToLeft();
    // AlignAbsolute keeps the side just picked from `mirrored`; without it Qt may swap left and
    // right again in a right-to-left layout.
    painter.drawText(QRectF(0, 0, width(), kHeadingHeight - 4),
                     (mirrored ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter,
                     heading(m_date, Shop::figures(this)));

    const qreal cell = static_cast<qreal>(width()) / kColumns;
    QFont dayFont = painter.font();
    dayFont.setPixelSize(T::font);
    for (int i = 0; i < cellCount(m_date); ++i) {
        const int day = dayOfCell(m_date, i);
        if (day < 1) {
            continue;
        }
        const int column = mirrored ? kColumns - 1 - i % kColumns : i % kColumns;
        const QRectF box(column * cell, kHeadingHeight + (i / kColumns) * cell, cell, cell);
        const bool today = day == m_date.day();
        if (today) {
            const qreal d = cell - 2 * T::cellSpacing - 2;
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_palette.primary);
            painter.drawEllipse(QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d));
        }
        dayFont.setWeight(today ? QFont::ExtraBold : QFont::Normal);
        painter.setFont(dayFont);
        painter.setPen(today ? QColor(ShopTheme::onGradient) : m_palette.textSecondary);
        painter.drawText(box, Qt::AlignCenter, Shop::count(this, day));
    }
}
