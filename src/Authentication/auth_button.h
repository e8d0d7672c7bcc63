#pragma once

#include <QPushButton>

class BusySpinner;

// The gold main button of the account screens: its label with an arrow after it, or a small spinner
// in its place while busy. A busy button is disabled.
class AuthButton : public QPushButton {
    Q_OBJECT

public:
    explicit AuthButton(const QString& text, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // The arrow after the label (shown by default).
    void setArrowShown(bool shown);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    BusySpinner* m_spinner;
    bool m_busy = false;
    bool m_arrow = true;
};
