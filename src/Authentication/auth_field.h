#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// One text field of the account screens: an optional label above, a rounded box with an icon, the
// edit and (for secrets) an eye button that shows or hides the text, and an error line under it.
// The box's border is gold while the edit has the focus and red while an error is shown.
//
// Child object names derive from the field's: "<name>" is the edit, "<name>Toggle" the eye button,
// "<name>Error" the error line.
class AuthField : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString label;       // shown above the box when not empty
        QString hint;        // placeholder inside the box
        char32_t icon = 0;   // icon font code point
        bool secret = false; // hidden text with an eye button
        bool emailKeyboard = false;
    };

    AuthField(const QString& name, const Options& options, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QString text() const;
    void setText(const QString& text);

    // An empty text hides the error line.
    void setError(const QString& message);
    QString error() const;
    bool hasError() const { return !m_errorText.isEmpty(); }

    bool isTextHidden() const { return m_hidden; }
    void setTextHidden(bool hidden);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Box;

    Box* m_box = nullptr;
    QLineEdit* m_edit = nullptr;
    QToolButton* m_toggle = nullptr;
    QLabel* m_error = nullptr;
    QString m_errorText;
    bool m_hidden = false;
};
