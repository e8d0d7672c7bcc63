#pragma once

#include "Pages/stock/common/palette.h"

#include <QFrame>

class IconGlyph;
class PlainLabel;

// One of today's four figures: an icon on a tile tinted with its accent, the value (bold, one
// line) and its label below.
class AnalyticsKpiCard : public QFrame {
    Q_OBJECT

public:
    AnalyticsKpiCard(const QString& label, char32_t icon, const QColor& accent, const Palette& palette,
                     QWidget* parent = nullptr);

    void setValue(const QString& value, char32_t icon, const QColor& accent);
    QString value() const;
    // The width the card needs to show its whole value beside its icon.
    int wholeValueWidth() const;
    QString label() const;
    QColor accent() const { return m_accent; }
    void setPalette(const Palette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Palette m_palette;
    QColor m_accent;
    IconGlyph* m_icon = nullptr;
    PlainLabel* m_value = nullptr;
    PlainLabel* m_label = nullptr;
};
