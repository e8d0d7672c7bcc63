#pragma once

#include "Pages/stock/common/palette.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// One field of the product form: a small grey caption, a one-line (or two-line) editor with a
// hint, a white fill and a rounded outline that turns teal when focused, and the field's message
// under it when its check fails.
//
// Object names: the editor takes the given name; the message "<name>Error".
class AddProductField : public QWidget {
    Q_OBJECT

public:
    enum class Editor { Line, TwoLines };

    AddProductField(const QString& objectName, const QString& caption, const QString& hint, Editor editor,
                    const Palette& palette, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // An empty message hides it.
    void setError(const QString& message);
    QString error() const;
    QLineEdit* lineEdit() const { return m_line; }
    QWidget* editor() const;

    // The look every editor of the sheet shares (the drop-downs too).
    static QString editorStyle(const Palette& palette, bool failed);

signals:
    void textChanged();

private:
    Palette m_palette;
    QLabel* m_caption = nullptr;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_lines = nullptr;
    QLabel* m_error = nullptr;
};
