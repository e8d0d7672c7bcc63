#pragma once

#include "Pages/stock/calculator/calculator_theme.h"
#include "Pages/stock/calculator/quick_tool_meta.h"

#include <QAbstractButton>

class QVariantAnimation;

// A quick tool's entry in the strip: its icon, label and subtitle; the open tool's card is filled
// with the tool's colour, the others are plain with a grey outline. A click toggles the tool.
class QuickToolCard : public QAbstractButton {
    Q_OBJECT

public:
    explicit QuickToolCard(const QuickToolMeta& meta, QWidget* parent = nullptr);

    const QuickToolMeta& meta() const { return m_meta; }
    void setOpen(bool open);
    bool isOpen() const { return m_open; }
    void setColours(const CalculatorTheme::Colours& colours);
    // 0 closed, 1 open; between while the look changes.
    double openness() const { return m_openness; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QuickToolMeta m_meta;
    CalculatorTheme::Colours m_colours;
    bool m_open = false;
    double m_openness = 0;
    QVariantAnimation* m_look = nullptr;
};
