#pragma once

#include <QRgb>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// A field of the entry sheets: its label, a light grey box (with an optional prefix) that takes
// the accent colour while focused and red while invalid, and the message under it.
//
// Object names: the editor gets `name`, the message `name + "Error"`, the box `name + "Box"`.
class RecordFormField : public QWidget {
    Q_OBJECT

public:
    enum class Editor { Line, TwoLines };

    RecordFormField(const QString& name, const QString& label, const QString& hint, QRgb accent,
                    Editor editor = Editor::Line, const QString& prefix = {}, QWidget* parent = nullptr);

    // The one-line editor, or null for a two-line field.
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* textEdit() const { return m_lines; }
    QWidget* editor() const;

    QString text() const;
    void setText(const QString& text);

    // An empty message clears it.
    void setError(const QString& message);
    QString error() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();

    QRgb m_accent;
    QFrame* m_box = nullptr;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_lines = nullptr;
    QLabel* m_error = nullptr;
    bool m_focused = false;
};
