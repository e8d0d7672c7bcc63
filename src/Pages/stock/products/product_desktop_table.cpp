/*
 * Builds the product card from a header strip over a list view, and turns clicks, keys and menu
 * choices on a line into calls of the owner's actions. Rows enter through setRows, which fills the
 * model and then fits the list's height to the row count. The edit and delete buttons are areas
 * inside a line, not widgets, so mouse events pass through eventFilter before the view sees them,
 * and handleButtonMouse remembers the pressed button and product until the release. Nothing here
 * edits, deletes or sorts: the actions do that, and the result comes back as a new setRows call.
 */
#include "Pages/stock/products/product_desktop_table.h"

#include "Pages/stock/products/product_desktop_row.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/product_table_header.h"
#include "Pages/stock/products/product_table_model.h"
#include "Pages/stock/products/products_theme.h"
#include "platform/ui/icon_font.h"
#include "services/lang_service.h"
#include "services/stock/product_values.h"

#include <utility>

#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

ProductDesktopTable::ProductDesktopTable(const Palette& palette, const ProductDesktopActions& actions,
                                         QWidget* parent)
    : QWidget(parent)
    , m_palette(palette)
    , m_actions(actions)
    , m_header(new ProductTableHeader(
          palette,
          [this](ProductSortColumn column) {
              // The header only reports the chosen column; its own sort state changes when setRows
              // comes back with the new order. Here and below, an action the owner left unset is
              // skipped.
              if (m_actions.onSort)
                  m_actions.onSort(column);
          },
          this))
    , m_lines(new QListView(this))
    , m_model(new ProductTableModel(this))
    , m_rowPainter(new ProductDesktopRow(palette, this)) {
    setObjectName(u"productsTable"_s);
    auto* column = new QVBoxLayout(this);
    // One pixel inside the card's border, so the lines never paint over it.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(m_header);
    m_lines->setObjectName(u"productsTableRows"_s);
    m_lines->setModel(m_model);
    m_lines->setItemDelegate(m_rowPainter);
    // The view may measure one line and use that size for all. This fits fitHeight, which also
    // counts each line as exactly rowHeight.
    m_lines->setUniformItemSizes(true);
    m_lines->setFrameShape(QFrame::NoFrame);
    m_lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lines->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With tracking and WA_Hover the viewport gets pointer moves even while no button is held, so
    // a line can react to the pointer passing over it.
    m_lines->setMouseTracking(true);
    m_lines->viewport()->setAttribute(Qt::WA_Hover);
    m_lines->viewport()->setCursor(Qt::PointingHandCursor);
    m_lines->setContextMenuPolicy(Qt::CustomContextMenu);
    m_lines->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Two filters are needed: key presses arrive at the list itself, while mouse events arrive at
    // its viewport.
    m_lines->installEventFilter(this);
    m_lines->viewport()->installEventFilter(this);
    column->addWidget(m_lines);
    // A double click on a line's button never reaches this signal, because the event filter
    // consumes its second press before the view can see it.
    connect(m_lines, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (m_actions.onEdit)
            m_actions.onEdit(m_model->rowAt(index.row()));
    });
    connect(m_lines, &QListView::customContextMenuRequested, this, &ProductDesktopTable::openMenu);
    // The header and painter already have this palette; the call is needed for the list's style
    // sheet, which is set nowhere else.
    setShopPalette(palette);
    fitHeight();
}

void ProductDesktopTable::setRows(const QList<QVariantMap>& rows, ProductSortColumn column, bool ascending,
                                  const QString& currencySymbol) {
    m_header->setSort(column, ascending);
    m_rowPainter->setCurrencySymbol(currencySymbol);
    m_model->setRows(rows);
    // Must follow the model's update, since the height is taken from the new row count.
    fitHeight();
}

void ProductDesktopTable::setShopPalette(const Palette& palette) {
    m_palette = palette;
    m_header->setShopPalette(palette);
    m_rowPainter->setShopPalette(palette);
    m_lines->setStyleSheet(
        u"QListView { background: %1; border: none; outline: 0; }"_s.arg(T::css(palette.surface)));
    // The delegate paints with the new colours only when the viewport is redrawn; update() on the
    // table alone covers the card, not the lines.
    m_lines->viewport()->update();
    update();
}

QRect ProductDesktopTable::lineRect(int index) const {
    return m_lines->visualRect(m_model->index(index));
}

// Has to run after every change of the row count. Three rows give 3 * rowHeight, with nothing to
// add because the list has no frame; no rows give height 0, leaving just the header.
void ProductDesktopTable::fitHeight() {
    m_lines->setFixedHeight(int(m_model->rowCount()) * T::Size::rowHeight);
}

void ProductDesktopTable::openMenu(const QPoint& at) {
    // A scroll area reports the menu point in viewport coordinates, so it suits indexAt here and
    // is mapped from the viewport, not from the table, when the menu pops up. A right click below
    // the last line opens nothing.
    const QModelIndex index = m_lines->indexAt(at);
    if (!index.isValid())
        return;
    // Taken now and captured by both entries, so the menu acts on the product that was clicked
    // even if the rows are replaced while it is open.
    const QVariantMap row = m_model->rowAt(index.row());
    auto* menu = new QMenu(this);
    menu->setObjectName(u"productRowMenu"_s);
    // Each request creates a new menu with the table as its parent; without this they would pile
    // up until the table is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(u"QMenu { background: %1; border: 1px solid %2; padding: 4px; }"
                        "QMenu::item { height: %3px; padding: 0 28px 0 12px; color: %4; }"
                        "QMenu::item:selected { background: %5; }"_s.arg(
                            T::css(m_palette.surface), T::css(m_palette.border),
                            QString::number(T::Size::menuEntryHeight - 8), T::css(m_palette.textPrimary),
                            T::css(m_palette.surfaceAlt)));
    QAction* edit = menu->addAction(LangService::t(u"products_row_edit"_s));
    edit->setObjectName(u"productRowMenuEdit"_s);
    edit->setData(u"edit"_s);
    QAction* remove = menu->addAction(LangService::t(u"products_row_delete"_s));
    remove->setObjectName(u"productRowMenuDelete"_s);
    remove->setData(u"delete"_s);
    // The icon font's glyphs as the entries' icons, drawn in the entry's colour.
    const auto glyphIcon = [](char32_t code, const QColor& colour) {
        // 36 device pixels at a ratio of 2 make an 18 by 18 logical icon, which is why the text
        // box below is 18 wide. The ratio is set before the painter opens, so that drawing already
        // uses logical units.
        QPixmap pixmap(36, 36);
        pixmap.setDevicePixelRatio(2.0);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setFont(IconFont::font(16));
        painter.setPen(colour);
        painter.drawText(QRectF(0, 0, 18, 18), Qt::AlignCenter, IconFont::glyph(code));
        return QIcon(pixmap);
    };
    edit->setIcon(glyphIcon(T::Icon::edit, m_palette.textPrimary));
    remove->setIcon(glyphIcon(T::Icon::trash, QColor(T::Colour::danger)));
    connect(edit, &QAction::triggered, this, [this, row] {
        if (m_actions.onEdit)
            m_actions.onEdit(row);
    });
    connect(remove, &QAction::triggered, this, [this, row] {
        if (m_actions.onDelete)
            m_actions.onDelete(row);
    });
    // popup() rather than exec(): no nested event loop.
    menu->popup(m_lines->viewport()->mapToGlobal(at));
}

// Fills `row` whenever `at` lies on a line, even beside its buttons, and leaves it untouched when
// there is no line. ProductDesktopRow derives both button areas from the line's rectangle.
ProductDesktopTable::RowButton ProductDesktopTable::buttonAt(const QPoint& at, QVariantMap* row) const {
    const QModelIndex index = m_lines->indexAt(at);
    if (!index.isValid())
        return RowButton::none;
    const QRect line = m_lines->visualRect(index);
    *row = m_model->rowAt(index.row());
    if (ProductDesktopRow::editRect(line).contains(at))
        return RowButton::edit;
    if (ProductDesktopRow::deleteRect(line).contains(at))
        return RowButton::remove;
    return RowButton::none;
}

// The view only passes a release on to its delegate when the index pressed is still valid, and a
// reload between press and release resets every index: so the table follows its buttons itself,
// keeping the pressed product rather than its index.
bool ProductDesktopTable::handleButtonMouse(QEvent* event) {
    // The cast holds because eventFilter sends only press, double-click and release events here.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    QVariantMap row;
    const RowButton button = buttonAt(mouse->position().toPoint(), &row);
    if (event->type() != QEvent::MouseButtonRelease) {
        // A press (or the second press of a double click) on a button is the button's alone: it
        // neither selects the line nor opens the product.
        m_pressedButton = button;
        // Stored even when no button was hit, so a press elsewhere replaces whatever an earlier
        // press left behind.
        m_pressedRow = row;
        return button != RowButton::none;
    }
    // Both fields are emptied as they are read, so one press can lead to one action at most.
    const RowButton pressed = std::exchange(m_pressedButton, RowButton::none);
    const QVariantMap pressedRow = std::exchange(m_pressedRow, {});
    if (pressed == RowButton::none)
        return false;
    // The id decides when the pressed row has one. If product 7 was pressed and a reload changes
    // its price, the release still counts and the action gets the fresh row; if the reload puts
    // product 8 under the pointer, nothing runs. Without an id the whole rows must be equal, so a
    // single changed field cancels the click.
    const std::optional<QString> id = product::idOf(pressedRow);
    const bool sameProduct = id ? product::idOf(row) == id : row == pressedRow;
    if (button == pressed && sameProduct) {
        const auto action = pressed == RowButton::edit ? m_actions.onEdit : m_actions.onDelete;
        // After the view has finished with this event: the action may replace every row.
        if (action)
            QTimer::singleShot(0, this, [action, row] { action(row); });
    }
    // A release that began on a button is consumed even when no action ran, as the view never saw
    // its press.
    return true;
}

bool ProductDesktopTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lines->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
         event->type() == QEvent::MouseButtonRelease) &&
        handleButtonMouse(event))
        return true;
    // Return and the keypad's Enter edit the current line, Delete deletes it. These keys are
    // consumed even when the action is unset; with no current line they go on to the list.
    if (watched == m_lines && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = m_lines->currentIndex();
        if (current.isValid() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (m_actions.onEdit)
                m_actions.onEdit(m_model->rowAt(current.row()));
            return true;
        }
        if (current.isValid() && key->key() == Qt::Key_Delete) {
            if (m_actions.onDelete)
                m_actions.onDelete(m_model->rowAt(current.row()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProductDesktopTable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The card clips its header and lines to its rounded corners.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), T::Size::cardRadius, T::Size::cardRadius);
    // A mask also clips child widgets, which rounded painting in the card alone could not do. It
    // is fixed to one size, so each resize builds it again.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void ProductDesktopTable::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The header and lines paint over the card's inside; the border stays visible in the one-pixel
    // layout margin.
    ProductPaint::card(painter, rect(), T::Size::cardRadius, m_palette.surface, m_palette.border);
}
