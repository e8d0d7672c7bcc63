#pragma once

#include <QColor>
#include <QPushButton>

class DashboardHover;

// A 38-pixel toolbar button holding one glyph: pale grey with a faint border, the glyph in grey,
// at 40 % while it has no action. Hovered, the button grows to 1.06 times its size over 120 ms.
class SalesIconButton : public QPushButton {
    Q_OBJECT

public:
    SalesIconButton(char32_t icon, QWidget* parent = nullptr);

    void setColours(const QColor& field, const QColor& border, const QColor& muted);
    // 1 at rest, 1.06 hovered.
    double scale() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DashboardHover* m_hover;
    QColor m_field = Qt::white;
    QColor m_border = Qt::lightGray;
    QColor m_muted = Qt::gray;
};
