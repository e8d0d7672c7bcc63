#pragma once

#include <QString>
#include <QWidget>

class Clock;
class ClockTimer;
class QLabel;
class QPushButton;
class SettingsSecurityPinDots;

// The PIN sheet's content: four digits, a short pause, the same four again. Digits come from the
// on-screen keypad or the keyboard; a matching confirmation is handed on with confirmed() and the
// sheet's owner stores it. Nothing is stored when the sheet closes before that.
class SettingsSecurityPinSheet : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPinLength = 4;
    // The first entry stays on screen this long before the confirmation starts.
    static constexpr int kPauseMs = 150;

    explicit SettingsSecurityPinSheet(Clock& clock, QWidget* parent = nullptr);

    bool isConfirming() const { return m_confirming; }
    QString error() const { return m_error; }
    // Digits of the current phase's entry.
    int enteredDigits() const;

    void _onKey(QChar digit);
    void _onDelete();

signals:
    // Both entries matched; the text is four ASCII digits (a leading zero kept).
    void confirmed(const QString& pin);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyState();

    ClockTimer* m_pause = nullptr;
    QString m_first;
    QString m_confirm;
    bool m_confirming = false;
    QString m_error;

    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_errorLabel = nullptr;
    SettingsSecurityPinDots* m_dots = nullptr;
};
