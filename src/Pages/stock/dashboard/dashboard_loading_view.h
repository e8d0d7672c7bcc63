#pragma once

#include "Pages/stock/common/palette.h"

#include <QWidget>

class QVariantAnimation;

// What the dashboard shows while a load runs: on the palette's background, a spinner in the
// primary colour over "loading dashboard".
class DashboardLoadingView : public QWidget {
    Q_OBJECT

public:
    explicit DashboardLoadingView(const Palette& palette, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Palette m_palette;
};
