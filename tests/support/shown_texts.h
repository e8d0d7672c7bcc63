#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

// What a screen shows in a language written without Latin letters (Hindi, Arabic): any Latin word
// on it is English left in the code, unless it is a name the user gave or a brand.
namespace ShownTexts {

// The texts of the visible labels and buttons below `root`, their tooltips and the placeholders
// of its visible fields.
inline QStringList of(const QWidget* root) {
    QStringList texts;
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        else if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            texts << edit->placeholderText();
        texts << widget->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

// The texts of `texts` holding a Latin word of two letters or more that `allowed` does not list.
inline QStringList withLatinWords(const QStringList& texts, const QStringList& allowed) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList found;
    for (const QString& text : texts) {
        for (const QRegularExpressionMatch& match : word.globalMatch(text)) {
            if (!allowed.contains(match.captured())) {
                found << text;
                break;
            }
        }
    }
    return found;
}

} // namespace ShownTexts
