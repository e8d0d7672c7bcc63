#pragma once

#include <QWidget>

class QVariantAnimation;

// A loading placeholder: a pale rounded box with a light band sweeping across it, or without the
// sweep (the narrow layout's).
class SalesShimmer : public QWidget {
    Q_OBJECT

public:
    explicit SalesShimmer(bool animated, QWidget* parent = nullptr);

    void setColours(const QColor& base, const QColor& highlight);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_sweep = nullptr;
    QColor m_base;
    QColor m_highlight;
};
