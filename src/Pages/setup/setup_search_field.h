#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QToolButton;

// The pickers' search box: a search icon, the hint, and a small cross while it holds text; the
// cross empties the field and takes the focus away. Every change of the text is announced at once.
class SetupSearchField : public QFrame {
    Q_OBJECT

public:
    // Child names are `namePrefix` + "Search" (the line edit) and + "SearchClear".
    SetupSearchField(const QString& namePrefix, const QString& hint, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QString text() const;
    // Empty the field and take the focus away from it.
    void clearAndUnfocus();

signals:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_icon;
    QLineEdit* m_edit;
    QToolButton* m_clear;
};
