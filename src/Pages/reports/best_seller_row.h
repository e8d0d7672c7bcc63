#pragma once

#include <QWidget>

class ElidedLabel;
class ReportsPill;
class SellerProportionBar;
class SellerRankBadge;

// One best seller: its rank badge, the name, a figure on the right (an amount, or a count on a
// pill), a proportion bar against the leader and a caption under it.
class BestSellerRow : public QWidget {
    Q_OBJECT

public:
    struct Content {
        int rank = 1;
        QString name;
        QString figure;
        // The figure on a pill (the volume tab) instead of plain coloured text.
        bool figureOnPill = false;
        double fraction = 0;
        QString caption;
    };

    explicit BestSellerRow(const Content& content, QWidget* parent = nullptr);

    const Content& content() const { return m_content; }
    SellerRankBadge* badge() const { return m_badge; }
    SellerProportionBar* bar() const { return m_bar; }

private:
    Content m_content;
    SellerRankBadge* m_badge;
    SellerProportionBar* m_bar;
};
