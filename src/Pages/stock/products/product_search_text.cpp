#include "Pages/stock/products/product_search_text.h"

#include <QLineEdit>

ProductSearchText::ProductSearchText(QObject* parent)
    : QObject(parent) {}

void ProductSearchText::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    emit changed(m_text);
}

void ProductSearchText::bind(QLineEdit* field) {
    field->setText(m_text);
    connect(field, &QLineEdit::textChanged, this, &ProductSearchText::setText);
    connect(this, &ProductSearchText::changed, field, [field](const QString& text) {
        // Only another field's edit reaches here with a different text; the cursor stays put.
        if (field->text() != text)
            field->setText(text);
    });
}
