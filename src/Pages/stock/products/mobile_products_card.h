#pragma once

#include <functional>

#include <QList>
#include <QVariantMap>
#include <QWidget>

class ElidedLabel;
class QLabel;
class QToolButton;

// One product of the narrow catalogue, in three bands: the teal tile, the name with its stock
// badge (out of stock or low; none otherwise), the barcode ("products_no_barcode" without one)
// and an edit button; the category, supplier and stock left; the buying and selling prices and
// the profit. It keeps the light colours whatever the shop's theme.
//
// Object names: "mobileCardName", "mobileCardBadge", "mobileCardBarcode", "mobileCardEdit",
// "mobileCardValue_<0-5>" (category, supplier, stock, buying, selling, profit).
class MobileProductsCard : public QWidget {
    Q_OBJECT

public:
    MobileProductsCard(const QVariantMap& row, const QString& currencySymbol, std::function<void()> onEdit,
                       QWidget* parent = nullptr);

    void setRow(const QVariantMap& row, const QString& currencySymbol);
    const QVariantMap& row() const { return m_row; }
    // The value of cell `index` (0 to 5) as shown.
    QString valueText(int index) const;
    QColor valueColour(int index) const;
    // The badge text; empty when no badge shows.
    QString badgeText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* cell(int index, const QString& labelKey);

    QVariantMap m_row;
    ElidedLabel* m_name;
    QLabel* m_badge;
    ElidedLabel* m_barcode;
    QToolButton* m_edit;
    QList<ElidedLabel*> m_values;
};
