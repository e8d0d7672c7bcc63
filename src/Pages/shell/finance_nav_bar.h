#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QVariantAnimation;

// One item of the shell's bottom bar; its position in FinanceNavBar::allItems() is its tab index.
struct NavItem {
    QString labelKey;
    char32_t icon;
    bool businessOnly;
};

// One bar item: an icon pill, a one-line label and an indicator dot, 46 px wide. Pressing scales
// it to 0.87; a release inside taps it at once.
class NavTile : public QWidget {
    Q_OBJECT

public:
    NavTile(NavItem item, QWidget* parent = nullptr);
    ~NavTile() override;

    const NavItem& item() const { return m_item; }
    QString label() const;
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The selection pop's scale of the pill (1 at rest).
    void setPopScale(double scale);
    // Reads the label's text again (after a language change).
    void relabel();

    QSize sizeHint() const override;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void pressTo(double target);

    NavItem m_item;
    QString m_label;
    bool m_selected = false;
    bool m_pressed = false;
    bool m_focusRing = false;
    double m_selection = 0.0; // 0 idle .. 1 selected, animated
    double m_press = 0.0;     // 0 at rest .. 1 fully pressed
    double m_pop = 1.0;
    QVariantAnimation* m_selectionAnimation;
    QVariantAnimation* m_pressAnimation;
};

// The shell's floating bottom bar: the items that are not business-only, plus the shop while the
// business workspace is active. A tap reports the item's index in allItems().
class FinanceNavBar : public QWidget {
    Q_OBJECT

public:
    static const QList<NavItem>& allItems();
    // Room around the visible bar for its shadow: the widget is this much larger on each side.
    static constexpr int shadowMargin = 6;
    // The visible bar inside the widget.
    QRect barRect() const;

    explicit FinanceNavBar(QWidget* parent = nullptr);
    ~FinanceNavBar() override;

    int currentIndex() const { return m_currentIndex; }
    bool isBusiness() const { return m_isBusiness; }
    // The bar's two inputs; a new current index plays the selected tile's pop.
    void setCurrentIndex(int index);
    void setBusiness(bool business);

    QList<NavTile*> tiles() const { return m_tiles; }
    QList<NavTile*> visibleTiles() const;
    // The label keys of the visible items, in bar order.
    QStringList visibleKeys() const;

    QSize sizeHint() const override;

signals:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void placeTiles();

    QList<NavTile*> m_tiles;
    int m_currentIndex = 0;
    bool m_isBusiness = false;
    QVariantAnimation* m_controller;
};
