#pragma once

#include "Pages/stock/alerts/alerts_theme.h"
#include "services/stock/alert_summary.h"

#include <functional>

#include <QWidget>

class AlertPill;
class PlainLabel;
class QPushButton;

// `_DesktopTopBar`: a bar 64 high on the surface colour with a bottom border: the title over the
// subtitle ("alerts_loading" while loading, else the number needing attention and
// "alerts_need_attention_suffix"); on the right, when not loading and something needs attention,
// a red pill with a ringing bell and the same words; then a square refresh button.
class AlertsTopBar : public QWidget {
    Q_OBJECT

public:
    AlertsTopBar(bool loading, const AlertSummary& summary, std::function<void()> onRefresh,
                 const AlertsTheme::Colours& colours = AlertsTheme::Colours::light(),
                 QWidget* parent = nullptr);

    void setState(bool loading, const AlertSummary& summary);
    void setColours(const AlertsTheme::Colours& colours);

    QString subtitle() const;
    AlertPill* attentionPill() const { return m_pill; }
    QPushButton* refreshButton() const { return m_refresh; }

    // The subtitle both layouts show.
    static QString subtitleOf(bool loading, const AlertSummary& summary);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlainLabel* m_title;
    PlainLabel* m_subtitle;
    AlertPill* m_pill;
    QPushButton* m_refresh;
    AlertsTheme::Colours m_colours;
};

namespace AlertsButtons {
// The square refresh button of the narrow header and the top bar.
QPushButton* refresh(std::function<void()> onRefresh, const AlertsTheme::Colours& colours, int size);
void restyleRefresh(QPushButton* button, const AlertsTheme::Colours& colours, int size);
} // namespace AlertsButtons
