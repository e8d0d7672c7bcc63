#pragma once

#include <QListView>

// The narrow layout's list of sale cards. It scrolls on past the last card by some free space, so
// the last card can be read clear of whatever floats over the bottom of the window.
class SalesCardList : public QListView {
public:
    explicit SalesCardList(int bottomSpace, QWidget* parent = nullptr);

protected:
    void updateGeometries() override;

private:
    int m_bottomSpace;
};
