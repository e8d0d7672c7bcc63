#pragma once

#include "Pages/stock/common/palette.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

// A small window-modal dialog of the product screens: a title, a body and a row of buttons, each
// giving its own result. A dismissible dialog closes on Esc with no result; one that is not stays
// until a button is chosen. It never runs a nested event loop: ask() awaits it.
//
// Object names: the dialog is named by its owner; its buttons "dialogButton_<result>".
class ProductDialog : public QDialog {
    Q_OBJECT

public:
    enum class ButtonStyle { Plain, Filled, Danger };
    struct Button {
        QString text;
        QString result;
        ButtonStyle style = ButtonStyle::Plain;
    };

    ProductDialog(QWidget* parent, const QString& title, const Palette& palette, bool dismissible);

    // Adds the body text (plain text, wrapped) or a widget under the title.
    void addText(const QString& text);
    void addWidget(QWidget* widget);
    void setButtons(const QList<Button>& buttons);

    bool isDismissible() const { return m_dismissible; }
    const QString& result() const { return m_result; }
    const Palette& shopPalette() const { return m_palette; }

    // Opens `dialog` and gives the chosen button's result, or an empty text when it was dismissed
    // or went away with its parent. The dialog deletes itself afterwards.
    static QCoro::Task<QString> ask(ProductDialog* dialog);

public slots:
    void reject() override;

private:
    void choose(const QString& result);

    Palette m_palette;
    bool m_dismissible;
    QString m_result;
    QVBoxLayout* m_body;
    QWidget* m_buttons;
};
