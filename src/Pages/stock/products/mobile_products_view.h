#pragma once

#include "Pages/stock/products/mobile_products_inputs.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class MobileProductsCard;
class MobileProductsChip;
class ProductSearchText;
class ProductStateMessage;
class PullToRefresh;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class SwipeRow;

// The products page's view below 800 px, without state of its own: the product count over the
// title, a search box on the page's search text, a strip of chips (add, then the four filters)
// and the body: a spinner while loading, else the error with a retry, else
// "products_no_products", else a pull-to-refresh list of one card per shown product. A tap on a
// card edits it; swiping a card from the end toward the start asks the confirmation and, only on
// yes, removes the card and runs the delete. It keeps the light colours whatever the theme.
//
// Cards are made for the first rows and more as the list is scrolled to its end, and a card is
// kept (by its product id) while its product stays shown, so typing in the search box only moves
// the cards that stay.
//
// Object names: "mobileProductsView", "mobileProductsCount", "mobileProductsTitle",
// "mobileProductsSearch", "mobileAddChip", "mobileFilterChip_<0-3>", "mobileProductsList",
// "mobileProductsPull"; each card sits in a SwipeRow named "mobileProductRow_<position>".
class MobileProductsView : public QWidget {
    Q_OBJECT

public:
    // How many cards are made at first and added at each scroll to the end.
    static constexpr int kBatch = 40;

    MobileProductsView(const MobileProductsInputs& inputs, ProductSearchText* searchText,
                       const MobileProductsActions& actions, QWidget* parent = nullptr);

    void setInputs(const MobileProductsInputs& inputs);
    const MobileProductsInputs& inputs() const { return m_inputs; }

    QLineEdit* searchField() const { return m_search; }
    ProductStateMessage* stateMessage() const { return m_message; }
    PullToRefresh* pull() const { return m_pull; }
    bool showsList() const;
    // The swipe rows in list order, and the card inside each.
    QList<SwipeRow*> rows() const { return m_order; }
    static MobileProductsCard* cardOf(SwipeRow* row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void rebuildList();
    void showMore();
    SwipeRow* makeRow(const QVariantMap& row, const QString& key);
    QWidget* deletePanel();
    void askDelete(SwipeRow* swipe);
    void removeCard(SwipeRow* swipe);
    static QString keyOf(const QVariantMap& row, int position);

    MobileProductsInputs m_inputs;
    MobileProductsActions m_actions;
    QLabel* m_count;
    QLabel* m_title;
    QLineEdit* m_search;
    QList<MobileProductsChip*> m_chips;
    QStackedWidget* m_body;
    ProductStateMessage* m_message;
    PullToRefresh* m_pull;
    QScrollArea* m_list;
    QWidget* m_listBody;
    QVBoxLayout* m_listColumn;
    int m_shown = kBatch;
    QHash<QString, SwipeRow*> m_cards;
    QList<SwipeRow*> m_order;
};
