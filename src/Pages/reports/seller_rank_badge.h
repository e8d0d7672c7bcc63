#pragma once

#include <QWidget>

// A best seller's rank: a medal for the first three on a gold, silver or bronze tile, the number
// on a grey tile for the others.
class SellerRankBadge : public QWidget {
    Q_OBJECT

public:
    explicit SellerRankBadge(int rank, QWidget* parent = nullptr);

    int rank() const { return m_rank; }
    QString text() const;
    QColor tile() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_rank;
};
