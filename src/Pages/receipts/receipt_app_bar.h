#pragma once

#include <QWidget>

class PlainLabel;
class QHBoxLayout;
class QToolButton;

// The white bar at the top of a receipt screen: a back button that pops the screen, the title, and
// room for actions on the right.
class ReceiptAppBar : public QWidget {
    Q_OBJECT

public:
    // `page` is the screen the back button pops; `prefix` names the bar's children
    // (prefix + "Back", prefix + "Title").
    ReceiptAppBar(QWidget* page, const QString& prefix, const QString& title);

    void setTitle(const QString& title);
    QString title() const;
    QToolButton* backButton() const { return m_back; }
    // A round icon button on the right of the bar.
    QToolButton* addAction(const QString& objectName, char32_t icon, const QString& toolTip);

private:
    QHBoxLayout* m_row = nullptr;
    QToolButton* m_back = nullptr;
    PlainLabel* m_title = nullptr;
};
