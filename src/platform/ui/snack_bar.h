#pragma once

#include <chrono>
#include <functional>

#include <QColor>
#include <QFrame>
#include <QPointer>

class QLabel;
class QPushButton;
class QTimer;

struct SnackBarOptions {
    // An action button is shown when the text is not empty; clicking it runs onAction and hides
    // the snack bar.
    QString actionText;
    std::function<void()> onAction;
    // How long the snack bar stays; zero or less keeps it until it is replaced or dismissed.
    std::chrono::milliseconds duration{4000};
    // When valid, a small round mark of this colour stands before the text (a kind of message told
    // at a glance: an error, a success).
    QColor dot;
};

// A short message floating at the bottom of a window, over everything else in it. One window shows
// one snack bar at a time: a new one replaces the one shown.
class SnackBar : public QFrame {
    Q_OBJECT

public:
    using Options = SnackBarOptions;

    // `anyWidgetInWindow` picks the window; the text is shown as plain text.
    static SnackBar* show(QWidget* anyWidgetInWindow, const QString& text, const Options& options = {});
    // The same, drawn as a panel of `background` with `radius` corners and its text in `foreground`.
    static SnackBar* showStyled(QWidget* anyWidgetInWindow, const QString& text, const QColor& background,
                                const QColor& foreground, int radius, const Options& options = {});
    using QFrame::show;

    // The snack bar a window shows now, or null.
    static SnackBar* current(const QWidget* anyWidgetInWindow);

    ~SnackBar() override;

    QString text() const;
    // Hide now and delete later; emits dismissed() once.
    void dismiss();

signals:
    void actionTriggered();
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SnackBar(QWidget* window, const QString& text, const Options& options);
    void place();

    QPointer<QWidget> m_window;
    QLabel* m_text = nullptr;
    QPushButton* m_action = nullptr;
    QTimer* m_timer = nullptr;
    std::function<void()> m_onAction;
    bool m_dismissed = false;
};
