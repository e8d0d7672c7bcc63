#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;

// The checkout's product cards in rows: floor(width ÷ 220) columns, 2 to 5, cards 1.35 times as
// wide as high with 10 px between them. It takes the height its rows need and does not scroll
// (the pane around it does); it flows again whenever its width changes.
class CheckoutGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardWidthStep = 220;
    static constexpr int gap = 10;
    static constexpr double aspect = 1.35;

    explicit CheckoutGrid(QWidget* parent = nullptr);

    static int columnsFor(int width);
    // Replaces the cards; the grid owns them.
    void setCards(const QList<QWidget*>& cards);
    int columns() const { return m_columns; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void reflow(int width);

    QList<QWidget*> m_cards;
    int m_columns = 0;
};
