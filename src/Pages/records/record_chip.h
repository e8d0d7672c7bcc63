#pragma once

#include <chrono>

#include <QAbstractButton>
#include <QRgb>

class QVariantAnimation;

// How a chip looks, unselected and selected; the change between them animates.
struct RecordChipLook {
    QRgb fill = 0;
    QRgb text = 0;
    QRgb border = 0; // fully transparent: no border
    qreal borderWidth = 1;
    QRgb selectedFill = 0;
    QRgb selectedText = 0;
    QRgb selectedBorder = 0;
    qreal selectedBorderWidth = 1;
    bool selectedShadow = false;
    std::chrono::milliseconds duration{150};
};

// A rounded, painted chip: the records page's period chips and the sheets' quick chips. Selection is
// set by the owner (it is not a checkable button); a click only emits clicked().
class RecordChip : public QAbstractButton {
    Q_OBJECT

public:
    RecordChip(const QString& text, const RecordChipLook& look, QWidget* parent = nullptr);
    ~RecordChip() override;

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RecordChipLook m_look;
    QVariantAnimation* m_animation;
    bool m_selected = false;
    qreal m_progress = 0;
};
