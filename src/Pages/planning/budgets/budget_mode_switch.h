#pragma once

#include <QFrame>
#include <QVariantAnimation>

class QGraphicsDropShadowEffect;
class QPushButton;

// The budget page's choice between its personal and business views: one bar of two equal halves,
// the chosen one raised (white with a soft shadow, dark text), the other flat with grey text. A
// change of choice is drawn over a short time; the switch only tells what was chosen.
//
// Object names: "budgetModePersonal", "budgetModeBusiness".
class BudgetModeSwitch : public QFrame {
    Q_OBJECT

public:
    explicit BudgetModeSwitch(bool business, QWidget* parent = nullptr);

    bool isBusiness() const { return m_business; }
    // Shows `business` as the choice; drawn over time unless animations are off.
    void setBusiness(bool business);
    // How far the look stands toward business: 0 personal raised, 1 business raised.
    double shownShare() const { return m_share; }

signals:
    void chosen(bool business);

private:
    void showShare(double share);

    QPushButton* m_personal;
    QPushButton* m_businessButton;
    QGraphicsDropShadowEffect* m_personalShadow;
    QGraphicsDropShadowEffect* m_businessShadow;
    QVariantAnimation m_look;
    bool m_business;
    double m_share;
};
