#pragma once

#include <QWidget>

// Two panels side by side, three fifths and two fifths of the width. Below `stackBelow` pixels the
// two cannot hold their rows, so the second goes under the first, both at the full width.
class DashboardPanelRow : public QWidget {
    Q_OBJECT

public:
    DashboardPanelRow(QWidget* first, QWidget* second, int stackBelow, QWidget* parent = nullptr);

    bool isStacked() const;
    QWidget* first() const { return m_first; }
    QWidget* second() const { return m_second; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Split {
        int firstWidth = 0;
        int secondWidth = 0;
        bool stacked = false;
    };
    Split split(int width) const;
    static int heightOf(const QWidget* panel, int width);
    void placePanels();

    QWidget* m_first;
    QWidget* m_second;
    int m_stackBelow;
};
