#pragma once

#include "Pages/stock/common/shop_tabs.h"

#include <functional>

#include <QList>
#include <QWidget>

class QAbstractButton;
class QScrollArea;

// The shop's compact header below 900 px: the monogram, "my business", a bell that selects the
// alerts tab, and a sideways-scrolling row of the eight tab chips. Its colours are the fixed
// light ones whatever the shell's dark flag says.
class MobileTabBar : public QWidget {
    Q_OBJECT

public:
    MobileTabBar(int selectedIndex, const QList<ShopTabEntry>& entries, std::function<void(int)> onNav,
                 QWidget* parent = nullptr);

    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selected; }
    QAbstractButton* chip(int index) const { return m_chips.value(index); }
    QAbstractButton* bell() const { return m_bell; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void revealSelected();

    int m_selected;
    QList<QAbstractButton*> m_chips;
    QAbstractButton* m_bell;
    QScrollArea* m_chipScroll;
};
