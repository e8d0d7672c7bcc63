#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// The catalogue's search text, owned by the products page and shared by its two views: each
// view's field shows it and writes to it, so the text survives a change of layout.
class ProductSearchText : public QObject {
    Q_OBJECT

public:
    explicit ProductSearchText(QObject* parent = nullptr);

    const QString& text() const { return m_text; }
    // Emits changed() only when the text differs.
    void setText(const QString& text);

    // Keeps `field` and this text the same, both ways, for as long as both live.
    void bind(QLineEdit* field);

signals:
    void changed(const QString& text);

private:
    QString m_text;
};
