/*
 * Builds the whole history list once, in the constructor, from the entries it is given. It keeps
 * no reference to the calculator: a click on a tile or on the clear button leaves as a signal, and
 * the receiver changes the history. The rows do not follow later changes, so the sheet has to be
 * built again to show them.
 */
#include "Pages/stock/calculator/calculator_history_sheet.h"

#include "Pages/stock/calculator/calculator_history_tile.h"
#include "Pages/stock/common/shop_glyph.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;
namespace T = CalculatorTheme;

// maxListHeight caps the scrolling list alone; the title row and the divider come on top of it.
CalculatorHistorySheet::CalculatorHistorySheet(const QList<CalculatorHistoryEntry>& history,
                                               const CalculatorTheme::Colours& colours, int maxListHeight,
                                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"calculatorHistorySheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->addWidget(shopGlyph(T::Icon::history, 20, QColor::fromRgb(T::teal), this));
    auto* title = new PlainLabel(LangService::t(u"calculator_history_sheet_title"_s), this);
    title->setObjectName(u"calculatorHistorySheetTitle"_s);
    QFont font = title->font();
    font.setPixelSize(T::headerFont + 3);
    font.setBold(true);
    title->setFont(font);
    head->addWidget(title, 1);
    auto* clearAll = new QPushButton(LangService::t(u"calculator_clear_all"_s), this);
    clearAll->setObjectName(u"calculatorHistoryClearAll"_s);
    clearAll->setCursor(Qt::PointingHandCursor);
    clearAll->setFlat(true);
    clearAll->setStyleSheet(
        u"QPushButton { color: %1; border: none; font-weight: 600; padding: 6px 10px; }"_s.arg(
            QColor::fromRgb(T::danger).name()));
    connect(clearAll, &QPushButton::clicked, this, &CalculatorHistorySheet::clearAllRequested);
    head->addWidget(clearAll);
    column->addLayout(head);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    // The empty state ends the constructor early, so no scroll area exists in that case, while the
    // title and the clear button above are still there.
    if (history.isEmpty()) {
        auto* icon = shopGlyph(T::Icon::history, 40, colours.textSecondary, this);
        column->addWidget(icon, 0, Qt::AlignHCenter);
        auto* none = new PlainLabel(LangService::t(u"calculator_no_calculations"_s), this);
        none->setObjectName(u"calculatorNoCalculations"_s);
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
        return;
    }
    // Created without a parent because the scroll area takes ownership in setWidget below.
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (int i = 0; i < history.size(); ++i) {
        if (i > 0) {
            auto* line = new QFrame(list);
            line->setFrameShape(QFrame::HLine);
            rows->addWidget(line);
        }
        auto* tile = new CalculatorHistoryTile(history.at(i), colours, list);
        // The index is captured by value and is the entry's position in the list passed in, so it
        // is valid for the receiver as long as the history has not changed since.
        connect(tile, &QPushButton::clicked, this, [this, i] { emit recallRequested(i); });
        rows->addWidget(tile);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"calculatorHistorySheetList"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    scroll->setMaximumHeight(std::max(T::History::tileHeight, maxListHeight));
    // The minimum makes a short list show whole and a long one scroll. With a cap of 400, rows
    // needing 250 get 250, and rows needing 900 get 400. The tile height is the floor of the cap,
    // so one row fits even in a very low window.
    scroll->setMinimumHeight(
        std::min(list->sizeHint().height(), std::max(T::History::tileHeight, maxListHeight)));
    column->addWidget(scroll);
}
