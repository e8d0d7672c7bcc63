#pragma once

#include <QAbstractButton>
#include <QColor>

class QVariantAnimation;

// One payment method of the receipt form: an icon above its label. The chosen tile is filled with
// the brand colour and a white icon and label, the others are light with grey ones; the change
// fades over ReceiptTheme::tileChange.
class ReceiptPaymentTile : public QAbstractButton {
    Q_OBJECT

public:
    ReceiptPaymentTile(QString method, char32_t icon, const QString& label, QWidget* parent = nullptr);

    const QString& method() const { return m_method; }
    // 0 idle, 1 chosen; between the two while the change runs.
    qreal fill() const { return m_fill; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void animateTo(qreal target);

    QString m_method;
    QString m_glyph;
    qreal m_fill = 0;
    QVariantAnimation* m_change = nullptr;
};
