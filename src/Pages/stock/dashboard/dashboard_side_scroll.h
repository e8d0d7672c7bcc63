#pragma once

#include <QScrollArea>

// A strip that scrolls sideways only, as tall as its contents: the wheel moves it sideways while it
// can move and hands the wheel on to the page otherwise. With `showBar` a scroll bar appears under
// the contents when they are wider than the strip.
class DashboardSideScroll : public QScrollArea {
    Q_OBJECT

public:
    DashboardSideScroll(QWidget* contents, bool showBar, QWidget* parent = nullptr);

    bool canScroll() const;
    // The scroll bar's groove and handle in the card's colours instead of the system's.
    void setBarColours(const QColor& groove, const QColor& handle);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void fitHeight();

    bool m_showBar;
};
