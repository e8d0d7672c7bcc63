/*
 * Builds the widgets a section is put together from: a title with an optional count pill, an empty
 * notice, a line for further rows and a card around a list of rows. The fixed section table
 * supplies text keys and icons by section number. Each widget comes back without a parent, so the
 * caller has to place it in a layout or delete it. Texts take their colours at build time, so a
 * change of theme means building them again.
 */
#include "Pages/stock/alerts/alerts_section.h"

#include "Pages/stock/alerts/alert_glyph.h"
#include "Pages/stock/alerts/alert_pill.h"
#include "Pages/stock/alerts/alert_row.h"
#include "Pages/stock/alerts/alerts_card.h"
#include "Pages/stock/common/shop_money.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <algorithm>

#include <QBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;
namespace Sec = AlertsTheme::Section;

namespace AlertsSection {

// The list is built on the first call and then shared, so references into it stay valid. at()
// looks entries up by position, so the row of section n has to stay in place n.
const QList<Entry>& table() {
    namespace I = AlertsTheme::Icons;
    static const QList<Entry> sections{
        {0, u"alerts_section_summary"_s, QString(), I::dashboard},
        {1, u"alerts_section_low_stock"_s, u"alerts_empty_low_stock"_s, I::box},
        {2, u"alerts_out_of_stock"_s, u"alerts_empty_out_of_stock"_s, I::check},
        {3, u"alerts_fast_selling"_s, u"alerts_empty_fast_selling"_s, I::bolt},
        {4, u"alerts_dead_stock"_s, u"alerts_empty_dead_stock"_s, I::check},
        {5, u"alerts_section_reorder"_s, u"alerts_empty_reorder"_s, I::lorry},
        {6, u"alerts_section_recent_activity"_s, u"alerts_empty_recent_activity"_s, I::clock},
    };
    return sections;
}

// Numbers out of range are pulled to the nearer end: with seven rows, -1 gives section 0 and 9
// gives section 6.
const Entry& at(int index) {
    return table().at(std::clamp(index, 0, int(table().size()) - 1));
}

QWidget* head(const QString& title, std::optional<qint64> count, const AlertsTheme::Colours& colours,
              int titlePixels) {
    auto* box = new QWidget;
    box->setObjectName(u"alertsSectionHead"_s);
    auto* label = new PlainLabel(title, box);
    label->setObjectName(u"alertsSectionTitle"_s);
    QFont f = label->font();
    f.setPixelSize(titlePixels);
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colours.textPrimary);
    label->setPalette(p);

    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Sec::gap - 2);
    row->addWidget(label);
    if (count && *count > 0) {
        AlertPill::Style style;
        style.fontPixels = Sec::pillFont;
        style.height = Sec::pillHeight;
        style.paddingX = 8;
        auto* pill = new AlertPill(Shop::count(box, *count), QColor::fromRgb(AlertsTheme::pillText),
                                   QColor::fromRgb(AlertsTheme::pillFill), style, box);
        pill->setObjectName(u"alertsSectionCount"_s);
        row->addWidget(pill, 0, Qt::AlignVCenter);
    }
    // The stretch takes the spare width, which keeps the pill right beside the title.
    row->addStretch(1);
    return box;
}

QWidget* empty(const Entry& entry, const AlertsTheme::Colours& colours) {
    auto* box = new QWidget;
    box->setObjectName(u"alertsSectionEmpty"_s);
    auto* icon = alertGlyph(entry.emptyIcon, Sec::emptyIcon, colours.textSecondary, box);
    // Some empty texts name periods ("7 days"): their digits too follow the money's.
    auto* text = new PlainLabel(Shop::digits(box, LangService::t(entry.emptyKey)), box);
    text->setObjectName(u"alertsSectionEmptyText"_s);
    text->setWordWrap(true);
    QFont f = text->font();
    f.setPixelSize(Sec::emptyFont);
    text->setFont(f);
    QPalette p = text->palette();
    p.setColor(QPalette::WindowText, colours.textSecondary);
    text->setPalette(p);

    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(Sec::gap);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    // The text gets the stretch factor because word wrap needs all the width the icon leaves.
    row->addWidget(text, 1);
    return box;
}

QWidget* moreRows(qint64 count, const AlertsTheme::Colours& colours, std::function<void()> onMore) {
    auto* box = new QWidget;
    box->setObjectName(u"alertsSectionMoreBox"_s);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(8, 10, 8, 10);
    column->setSpacing(6);
    // The label is created before its text because Shop::figures is given the label itself.
    auto* text = new PlainLabel;
    text->setText(LangService::plural(u"alerts_more_rows"_s, count, Shop::figures(text)));
    text->setObjectName(u"alertsSectionMore"_s);
    text->setAlignment(Qt::AlignCenter);
    QFont f = text->font();
    f.setPixelSize(Sec::emptyFont);
    text->setFont(f);
    QPalette p = text->palette();
    p.setColor(QPalette::WindowText, colours.textSecondary);
    text->setPalette(p);
    column->addWidget(text);
    auto* more = new QPushButton(LangService::t(u"alerts_show_more"_s));
    more->setObjectName(u"alertsSectionShowMore"_s);
    more->setAccessibleName(more->text());
    more->setCursor(Qt::PointingHandCursor);
    more->setStyleSheet(
        u"QPushButton#alertsSectionShowMore { background: transparent; color: %1; border: 1px solid %1;"
        " border-radius: 10px; padding: 6px 16px; font-weight: 600; }"_s.arg(
            QColor::fromRgb(AlertsTheme::teal).name()));
    // The button turns itself off before onMore runs, so a second click cannot ask for the same
    // page again, and it is not touched after the call, which may lead to its deletion. Nothing
    // here turns it on again: the next page needs a newly built line. onMore must hold a callable,
    // as it is run without a check.
    QObject::connect(more, &QPushButton::clicked, more, [more, onMore = std::move(onMore)] {
        more->setEnabled(false);
        onMore();
    });
    column->addWidget(more, 0, Qt::AlignHCenter);
    return box;
}

QWidget* card(const QList<QWidget*>& rows, const AlertsTheme::Colours& colours) {
    auto* box = new AlertsCard(colours);
    box->setObjectName(u"alertsSectionCard"_s);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    for (QWidget* row : rows) {
        row->setParent(box);
        column->addWidget(row);
    }
    // The card's edge closes the last row, so that row drops its separator. If the last widget is
    // something else, such as the box from moreRows(), the cast gives null and the row above keeps
    // its line. An empty list has no last(), hence the check first.
    if (auto* last = rows.isEmpty() ? nullptr : qobject_cast<AlertRow*>(rows.last()))
        last->setSeparatorVisible(false);
    return box;
}

} // namespace AlertsSection
