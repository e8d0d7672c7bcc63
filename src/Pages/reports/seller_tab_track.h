#pragma once

#include <QWidget>

class QHBoxLayout;

// The light rounded track that holds tabs side by side.
class SellerTabTrack : public QWidget {
    Q_OBJECT

public:
    explicit SellerTabTrack(QWidget* parent = nullptr);

    QHBoxLayout* row() const { return m_row; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row;
};
