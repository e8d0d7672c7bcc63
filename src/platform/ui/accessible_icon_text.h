#pragma once

#include <QAccessibleWidget>

class QAbstractButton;
class QLabel;

// What a screen reader hears of labels and buttons that draw icon-font glyphs in their text. Qt
// reads such a text as it is, so a glyph came out as a private-use character ("\ue6a2 FINANCE
// APP"). A label that is only a glyph is decorative: it gets an empty name and the graphic role.
// A button's name is its text (or its accessible name) without the glyphs; it keeps the press
// action, and the toggle of a checkable one, that Qt's own interface gives.
class AccessibleIconText : public QAccessibleWidget {
public:
    explicit AccessibleIconText(QWidget* widget);

    // Puts the factory in front of Qt's for labels and buttons whose text holds a glyph, or
    // labels set in the icon font. Called once at start-up before the first window; a second
    // call does nothing.
    static void install();

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QLabel* label() const;
    QAbstractButton* button() const;
    QString shownText() const;
};
