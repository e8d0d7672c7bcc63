#pragma once

#include "Pages/stock/common/palette.h"

#include <optional>

#include <QFrame>
#include <QString>

class PlainLabel;
class QLabel;
class IconGlyph;
class QStackedWidget;
class QHBoxLayout;

// One chart card of the analytics: the title (and subtitle) with an optional control at the end
// of the same row, then the chart, its empty state or a loading block, then the insight box when
// there is an insight.
class AnalyticsCard : public QFrame {
    Q_OBJECT

public:
    enum class State { Chart, Empty, Loading };

    AnalyticsCard(const QString& title, const QString& subtitle, QWidget* chart, char32_t emptyIcon,
                  const QString& emptyMessage, const Palette& palette, QWidget* parent = nullptr);

    void setTrailing(QWidget* control);
    void setState(State state);
    State state() const { return m_state; }
    // None hides the insight box.
    void setInsight(const std::optional<QString>& insight);
    std::optional<QString> insight() const;
    void setPalette(const Palette& palette);
    // Lays out every part once, the hidden ones included, so that the first showing of the
    // figures finds its fonts and sizes ready.
    void prepare();
    // The chart area or the insight box is fading in after a change.
    bool isFading() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fadeIn(QWidget* part);

    Palette m_palette;
    State m_state = State::Loading;
    QHBoxLayout* m_head = nullptr;
    PlainLabel* m_title = nullptr;
    PlainLabel* m_subtitle = nullptr;
    QStackedWidget* m_body = nullptr;
    PlainLabel* m_emptyText = nullptr;
    QFrame* m_insightBox = nullptr;
    IconGlyph* m_insightMark = nullptr;
    PlainLabel* m_insightHead = nullptr;
    PlainLabel* m_insightText = nullptr;
    QWidget* m_skeleton = nullptr;
};
