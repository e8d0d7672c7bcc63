#pragma once

#include "Pages/stock/common/palette.h"

#include <array>
#include <optional>

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class DashboardHover;

// What one key figure tile shows.
struct KpiSpec {
    char32_t icon = 0;
    QString label;
    QString value; // already written
    std::array<QColor, 2> colors;
    // The change against an earlier period, in percent; none where nothing is compared, and then
    // neither the chip nor the sparkline is drawn.
    std::optional<double> change;
    // The figure's own series, oldest first, for the sparkline; with fewer than two values none
    // is drawn.
    QList<double> series;
};

// One key figure: the icon on its gradient, a change chip (an arrow and the percent) when the
// figure has a change, a sparkline in the first colour when it has a series, the value on one line
// and the label. Hovered,
// the card rises by 3 pixels and its shadow takes the first colour; it has no action.
class DashboardKpiCard : public QWidget {
    Q_OBJECT

public:
    // The value's bold font, shrunk from its usual size until `text` fits `width`: a figure is
    // shown whole rather than cut.
    static QFont valueFontFor(const QString& text, int width);
    DashboardKpiCard(const KpiSpec& look, const Palette& palette, QWidget* parent = nullptr);

    const KpiSpec& look() const { return m_spec; }
    bool isHovered() const;
    // 0 at rest, 1 fully hovered; the lift and the shadow follow it.
    double hoverProgress() const;
    double lift() const;
    // The chip's text: the percent with no decimals and "%"; empty without a change.
    QString changeText() const;
    QRectF bodyRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    KpiSpec m_spec;
    Palette m_palette;
    DashboardHover* m_hover;
};
