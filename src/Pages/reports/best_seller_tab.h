#pragma once

#include <QAbstractButton>

class QVariantAnimation;

// One of the best-seller card's two tabs: an icon and a label; the selected tab is raised and
// coloured, changing over a short animation.
class BestSellerTab : public QAbstractButton {
    Q_OBJECT

public:
    BestSellerTab(char32_t icon, const QString& text, QWidget* parent = nullptr);

    // Selects the tab; `animated` false jumps to the end (a card built anew).
    void setSelected(bool selected, bool animated);
    bool isSelected() const { return m_selected; }
    // 0 when plain, 1 when fully raised.
    qreal lift() const { return m_lift; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    char32_t m_icon;
    bool m_selected = false;
    qreal m_lift = 0;
    // The focus ring shows only when the keyboard moved the focus here.
    bool m_focusRing = false;
    QVariantAnimation* m_animation;
};
