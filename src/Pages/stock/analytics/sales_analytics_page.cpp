#include "Pages/stock/analytics/sales_analytics_page.h"

#include "Pages/stock/analytics/analytics_axis.h"
#include "Pages/stock/analytics/analytics_card.h"
#include "Pages/stock/analytics/analytics_chart.h"
#include "Pages/stock/analytics/analytics_kpi_card.h"
#include "Pages/stock/analytics/analytics_shimmer.h"
#include "Pages/stock/analytics/analytics_theme.h"
#include "Pages/stock/analytics/top_products_chart.h"
#include "Pages/stock/common/shop_glyph.h"
#include "Pages/stock/common/shop_money.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/error_view.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/stale_reload.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/stock/sales_insights.h"
#include "services/table_changes.h"

#include <algorithm>
#include <utility>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTime>
#include <QTimer>

using namespace Qt::StringLiterals;
namespace Icons = AnalyticsTheme::Icons;

namespace {

enum BodyPart { Skeleton = 0, Error = 1, Content = 2 };

// The page's placeholder while the first figures load: a row of four blocks over the cards'
// blocks, in one or two columns as the content will stand.
class DashboardSkeleton : public AnalyticsShimmer {
public:
    explicit DashboardSkeleton(const Palette& palette) { setPalette(palette); }
    void setPalette(const Palette& palette) { setColours(palette.surface, palette.surfaceAlt); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fill());
        const int pad = AnalyticsTheme::padding;
        const int gap = AnalyticsTheme::gap;
        // Centred within the content's widest, as the cards will stand.
        const bool wide = width() >= AnalyticsTheme::wideFrom;
        const int w = std::min(width(), wide ? AnalyticsTheme::wideMax : AnalyticsTheme::narrowMax) - 2 * pad;
        const int x0 = (width() - w) / 2;
        const bool kpiRow = w >= AnalyticsTheme::kpiRowFrom;
        int y = pad;
        if (kpiRow) {
            const int kpi = (w - 3 * gap) / 4;
            for (int i = 0; i < 4; ++i)
                p.drawRoundedRect(QRectF(x0 + i * (kpi + gap), y, kpi, 96), 16, 16);
            y += 96 + gap;
        } else {
            const int kpi = (w - gap) / 2;
            for (int i = 0; i < 4; ++i)
                p.drawRoundedRect(QRectF(x0 + (i % 2) * (kpi + gap), y + (i / 2) * (96 + gap), kpi, 96), 16,
                                  16);
            y += 2 * (96 + gap);
        }
        if (wide) {
            const int half = (w - gap) / 2;
            p.drawRoundedRect(QRectF(x0, y, half, 280), 16, 16);
            p.drawRoundedRect(QRectF(x0 + half + gap, y, half, 280), 16, 16);
            y += 280 + gap;
            p.drawRoundedRect(QRectF(x0, y, half, 260), 16, 16);
            p.drawRoundedRect(QRectF(x0 + half + gap, y, half, 280), 16, 16);
            y += 280 + gap;
            p.drawRoundedRect(QRectF(x0, y, w, 280), 16, 16);
            return;
        }
        for (int height : {280, 280, 260, 280, 280}) {
            p.drawRoundedRect(QRectF(x0, y, w, height), 16, 16);
            y += height + gap;
        }
    }
};

// The page's body: sized by the part it shows. A stack asks every part for its size, and the
// hidden content's first size is the whole layout of every card, which is spread over the load
// instead (prepareStep).
class Body : public QStackedWidget {
public:
    using QStackedWidget::QStackedWidget;
    QSize sizeHint() const override { return currentWidget() ? currentWidget()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override {
        return currentWidget() ? currentWidget()->minimumSizeHint() : QSize();
    }
};

void setColour(QWidget* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// Digits of a figure in the money format's digits, as the amounts beside it are written.
QString figure(const QString& text, const QObject* context) {
    return LangService::withDigitsOf(text, CurrencyProvider::of(context).fmt().locale());
}

// Two texts joined by `separator`, built step by step (GCC 12 misreads a string builder that
// ends a lambda's return).
QString joined(const QString& first, QChar separator, const QString& second) {
    QString text = first;
    text += separator;
    text += second;
    return text;
}

// A weekday's name from the tables: "sales_weekday_short_1" or "sales_weekday_full_1" is Monday.
QString weekdayName(int weekday, bool full) {
    const QString key =
        (full ? u"sales_weekday_full_"_s : u"sales_weekday_short_"_s) + QString::number(weekday);
    return LangService::t(key);
}

bool allZero(const QList<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return v == 0; });
}

// Draws each text in `font` once into a scratch image. The first text of a font opens its face
// (and its fallbacks for the language's script), and each glyph is drawn for the first time; done
// here, while the store answers, the frame the figures arrive in finds them ready.
void drawOnce(const QFont& font, const QStringList& texts, Qt::LayoutDirection direction) {
    static QImage scratch(480, 32, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(direction);
    p.setFont(font);
    for (const QString& text : texts)
        if (!text.isEmpty())
            p.drawText(scratch.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// What the labels, buttons and icons under `root` show, in their own fonts.
void drawTextsOf(QWidget* root) {
    const Qt::LayoutDirection direction = root->layoutDirection();
    for (QLabel* label : root->findChildren<QLabel*>())
        drawOnce(label->font(), {label->text()}, direction);
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
        drawOnce(button->font(), {button->text()}, direction);
    for (IconGlyph* icon : root->findChildren<IconGlyph*>())
        drawOnce(IconFont::font(icon->look().iconSize), {IconFont::glyph(icon->codePoint())}, direction);
}

QFont sized(QFont font, int pixelSize) {
    font.setPixelSize(pixelSize);
    return font;
}

QFont demiBold(QFont font) {
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

SalesAnalyticsPage::SalesAnalyticsPage(const ShopTabContext& context, SalesChartService service,
                                       QWidget* parent)
    : QWidget(parent)
    , m_service(std::move(service))
    , m_palette(context.palette) {
    setObjectName(u"salesAnalyticsPage"_s);
    m_body = new Body(this);
    m_body->setObjectName(u"analyticsBody"_s);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_body);

    m_skeleton = new DashboardSkeleton(m_palette);
    m_skeleton->setObjectName(u"analyticsSkeleton"_s);

    // The failure: an icon, the two texts and a filled retry button.
    auto* badge = shopGlyph(Icons::error, 40, m_palette.danger);
    auto* text = new PlainLabel;
    text->setObjectName(u"analyticsErrorText"_s);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto* retry = new QPushButton(LangService::t(u"sales_retry"_s));
    retry->setObjectName(u"analyticsRetry"_s);
    retry->setCursor(Qt::PointingHandCursor);
    ErrorView::Parts parts;
    parts.badge = badge;
    parts.text = text;
    parts.retry = retry;
    m_errorView = new ErrorView({.textStretch = 4, .sideStretch = 1}, parts);
    m_errorView->setObjectName(u"analyticsError"_s);
    connect(m_errorView, &ErrorView::retryRequested, this, [this] { _loadAll(); });

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"analyticsScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar's width is kept from the start: the page is nearly always taller than the window,
    // and a bar that appears only once the figures are in would lay every card out a second
    // time, narrower, in the frame they arrive in. In Arabic it stands at the left.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pull = new PullToRefresh(m_scroll);
    m_pull->setObjectName(u"analyticsPull"_s);
    connect(m_pull, &PullToRefresh::refreshRequested, this, [this] { _loadAll(); });

    // The failure fills the body and can be pulled down (or F5) to try again, as the content can.
    auto* errorScroll = new QScrollArea;
    errorScroll->setObjectName(u"analyticsErrorScroll"_s);
    errorScroll->setFrameShape(QFrame::NoFrame);
    errorScroll->setWidgetResizable(true);
    errorScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    errorScroll->setWidget(m_errorView);
    m_errorPull = new PullToRefresh(errorScroll);
    m_errorPull->setObjectName(u"analyticsErrorPull"_s);
    connect(m_errorPull, &PullToRefresh::refreshRequested, this, [this] { _loadAll(); });

    m_body->insertWidget(Skeleton, m_skeleton);
    m_body->insertWidget(Error, m_errorPull);
    m_body->insertWidget(Content, m_pull);

    // The content: the figures, then the cards, centred within the layout's widest.
    auto* holder = new QWidget;
    holder->setObjectName(u"analyticsHolder"_s);
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget;
    m_content->setObjectName(u"analyticsContent"_s);
    centre->addStretch(0);
    centre->addWidget(m_content, 1);
    centre->addStretch(0);
    auto* column = new QVBoxLayout(m_content);
    const int pad = AnalyticsTheme::padding;
    column->setContentsMargins(pad, pad, pad, pad * 2);
    column->setSpacing(AnalyticsTheme::gap);
    m_kpiGrid = new QGridLayout;
    m_kpiGrid->setSpacing(AnalyticsTheme::gap);
    m_cardGrid = new QGridLayout;
    m_cardGrid->setSpacing(AnalyticsTheme::gap);
    // Two columns of cards over the weekday card; narrow, the second column stays empty.
    m_leftColumn = new QVBoxLayout;
    m_leftColumn->setSpacing(AnalyticsTheme::gap);
    m_rightColumn = new QVBoxLayout;
    m_rightColumn->setSpacing(AnalyticsTheme::gap);
    m_cardGrid->addLayout(m_leftColumn, 0, 0, Qt::AlignTop);
    m_cardGrid->addLayout(m_rightColumn, 0, 1, Qt::AlignTop);
    column->addLayout(m_kpiGrid);
    column->addLayout(m_cardGrid);
    column->addStretch(1);
    m_scroll->setWidget(holder);

    const QList<std::pair<QString, char32_t>> kpis{{u"sales_kpi_todays_revenue"_s, Icons::payments},
                                                   {u"sales_kpi_todays_profit"_s, Icons::trendUp},
                                                   {u"sales_kpi_items_sold"_s, Icons::shoppingBag},
                                                   {u"sales_kpi_growth_percent"_s, Icons::arrowUp}};
    const QStringList kpiNames{u"analyticsKpiRevenue"_s, u"analyticsKpiProfit"_s, u"analyticsKpiItems"_s,
                               u"analyticsKpiGrowth"_s};
    for (int i = 0; i < int(kpis.size()); ++i) {
        auto* card = new AnalyticsKpiCard(LangService::t(kpis.at(i).first), kpis.at(i).second,
                                          i == 1 ? m_palette.success : m_palette.primary, m_palette);
        card->setObjectName(kpiNames.at(i));
        m_kpis.append(card);
    }

    m_trendChart = new AnalyticsChart;
    m_trendChart->setObjectName(u"analyticsTrendChart"_s);
    m_trendChart->setAccessibleName(LangService::t(u"sales_chart_trend_title"_s));
    m_trendCard =
        new AnalyticsCard(LangService::t(u"sales_chart_trend_title"_s), {}, m_trendChart, Icons::chartLine,
                          LangService::t(u"sales_empty_not_enough_data"_s), m_palette);
    m_trendCard->setObjectName(u"analyticsTrendCard"_s);
    auto* ranges = new QWidget;
    ranges->setObjectName(u"analyticsRanges"_s);
    auto* rangeRow = new QHBoxLayout(ranges);
    rangeRow->setContentsMargins(0, 0, 0, 0);
    rangeRow->setSpacing(4);
    m_rangeGroup = new QButtonGroup(this);
    m_rangeGroup->setExclusive(true);
    const QList<std::tuple<SalesTrendRange, QString, QString>> rangeKeys{
        {SalesTrendRange::day7, u"sales_range_7d"_s, u"salesRange7d"_s},
        {SalesTrendRange::day30, u"sales_range_30d"_s, u"salesRange30d"_s},
        {SalesTrendRange::month12, u"sales_range_12m"_s, u"salesRange12m"_s}};
    for (const auto& [range, key, name] : rangeKeys) {
        auto* button = new QPushButton(LangService::t(key));
        button->setObjectName(name);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(LangService::t(key));
        // Narrow cards squeeze the three segments below a push button's usual width.
        button->setMinimumWidth(44);
        m_rangeGroup->addButton(button, int(range));
        rangeRow->addWidget(button);
    }
    connect(m_rangeGroup, &QButtonGroup::idClicked, this,
            [this](int id) { _onRangeChanged(static_cast<SalesTrendRange>(id)); });
    m_trendCard->setTrailing(ranges);

    m_revenueProfitChart = new AnalyticsChart;
    m_revenueProfitChart->setObjectName(u"analyticsRevenueProfitChart"_s);
    m_revenueProfitChart->setAccessibleName(LangService::t(u"sales_chart_revenue_vs_profit_title"_s));
    m_revenueProfitCard =
        new AnalyticsCard(LangService::t(u"sales_chart_revenue_vs_profit_title"_s),
                          LangService::t(u"sales_chart_revenue_vs_profit_subtitle"_s), m_revenueProfitChart,
                          Icons::chartBar, LangService::t(u"sales_empty_not_enough_data"_s), m_palette);
    m_revenueProfitCard->setObjectName(u"analyticsRevenueProfitCard"_s);

    m_topChart = new TopProductsChart;
    m_topChart->setObjectName(u"analyticsTopChart"_s);
    m_topChart->setAccessibleName(LangService::t(u"sales_chart_top_products_title"_s));
    m_topCard =
        new AnalyticsCard(LangService::t(u"sales_chart_top_products_title"_s), {}, m_topChart,
                          Icons::inventory, LangService::t(u"sales_empty_complete_more_sales"_s), m_palette);
    m_topCard->setObjectName(u"analyticsTopCard"_s);

    m_hourChart = new AnalyticsChart;
    m_hourChart->setObjectName(u"analyticsHourChart"_s);
    m_hourChart->setAccessibleName(LangService::t(u"sales_chart_by_hour_title"_s));
    m_hourCard = new AnalyticsCard(
        LangService::t(u"sales_chart_by_hour_title"_s), LangService::t(u"sales_chart_by_hour_subtitle"_s),
        m_hourChart, Icons::clock, LangService::t(u"sales_empty_complete_more_sales"_s), m_palette);
    m_hourCard->setObjectName(u"analyticsHourCard"_s);

    m_weekdayChart = new AnalyticsChart;
    m_weekdayChart->setObjectName(u"analyticsWeekdayChart"_s);
    m_weekdayChart->setAccessibleName(LangService::t(u"sales_chart_by_weekday_title"_s));
    m_weekdayCard =
        new AnalyticsCard(LangService::t(u"sales_chart_by_weekday_title"_s),
                          LangService::t(u"sales_chart_by_weekday_subtitle"_s), m_weekdayChart,
                          Icons::calendar, LangService::t(u"sales_empty_not_enough_data"_s), m_palette);
    m_weekdayCard->setObjectName(u"analyticsWeekdayCard"_s);

    checkRange(m_range);
    applyColours(m_palette);
    context.follow(this, [this](const Palette& palette) { applyColours(palette); });
    // The currency's symbol is part of every amount.
    CurrencyProvider::of(this, [this] {
        if (m_data)
            fillCards();
    });
    // A sale or a changed buying price changes the figures: reload quietly when next seen.
    auto* changes = new TableChanges(m_service.client(), {u"sales"_s, u"products"_s}, this);
    auto* stale = new StaleReload(this, [this] { runGuarded(this, [this] { return loadAll(true); }, {}); });
    connect(changes, &TableChanges::changed, stale, &StaleReload::markStale);
    placeCards();
    _loadAll();
    // While the first figures load, the cards are laid out and their fonts drawn once, a part per
    // turn of the event loop: the first layout of the content and the first drawing of its glyphs
    // are then spread out instead of one long block when the figures arrive.
    QTimer::singleShot(0, this, [this] { prepareStep(0); });
}

void SalesAnalyticsPage::prepareStep(int index) {
    const QList<AnalyticsCard*> cards{m_trendCard, m_revenueProfitCard, m_topCard, m_hourCard, m_weekdayCard};
    if (index == 0) {
        for (AnalyticsKpiCard* card : std::as_const(m_kpis)) {
            card->ensurePolished();
            (void)card->sizeHint();
        }
    } else if (index == 1) {
        // The figures: a money text and the digits in the value's font, the labels in theirs.
        const QStringList values{_formatCurrency(-1234567890.0), figure(u"+-0123456789.%"_s, this)};
        for (AnalyticsKpiCard* card : std::as_const(m_kpis)) {
            drawTextsOf(card);
            if (card == m_kpis.first())
                drawOnce(card->findChild<QLabel*>(u"analyticsKpiValue"_s)->font(), values, layoutDirection());
        }
    } else if (index < 2 + 2 * int(cards.size())) {
        // Each card in two turns: its layout, then its texts and what its chart will write.
        AnalyticsCard* card = cards.at((index - 2) / 2);
        if (index % 2 == 0) {
            card->prepare();
        } else {
            drawTextsOf(card);
            const QStringList samples = chartSamples();
            for (AnalyticsChart* chart : card->findChildren<AnalyticsChart*>()) {
                drawOnce(sized(chart->font(), 10), samples, layoutDirection());
                drawOnce(sized(chart->font(), 11), samples, layoutDirection());
            }
            for (TopProductsChart* chart : card->findChildren<TopProductsChart*>()) {
                drawOnce(chart->font(), samples, layoutDirection());
                drawOnce(demiBold(chart->font()), samples, layoutDirection());
                drawOnce(sized(chart->font(), 11), samples, layoutDirection());
            }
        }
    } else {
        m_prepared = true;
        if (std::function<void()> arrival = std::exchange(m_arrival, {}))
            arrival();
        return;
    }
    QTimer::singleShot(0, this, [this, index] { prepareStep(index + 1); });
}

QStringList SalesAnalyticsPage::chartSamples() const {
    // The axes' money, the digits, the months, the days and the hours in the shown language.
    const QLocale names = LangService::locale();
    QStringList samples{_formatCurrency(1234567890.0),
                        figure(u"0123456789"_s, this),
                        LangService::t(u"sales_label_sold"_s),
                        LangService::t(u"sales_label_sales"_s),
                        LangService::t(u"sales_legend_revenue"_s),
                        LangService::t(u"sales_legend_profit"_s)};
    QString months;
    for (int month = 1; month <= 12; ++month)
        months += names.monthName(month, QLocale::ShortFormat) + u' ';
    QString days;
    for (int day = 1; day <= 7; ++day)
        days += names.dayName(day, QLocale::ShortFormat) + u' ' + weekdayName(day, false) + u' ';
    QString hours;
    for (int hour = 0; hour < 24; hour += 4)
        hours += figure(names.toString(QTime(hour, 0), u"hAP"_s), this) + u' ';
    samples << months << days << hours;
    return samples;
}

void SalesAnalyticsPage::_loadAll() {
    runGuarded(this, [this] { return loadAll(false); }, {});
}

QCoro::Task<void> SalesAnalyticsPage::loadAll(bool quiet) {
    const LoadGeneration::Token token = m_loads.next();
    QPointer<SalesAnalyticsPage> self(this);
    if (!quiet || m_error) {
        m_loading = true;
        m_error.reset();
        applyState();
    }
    const SalesTrendRange range = m_range;
    // A copy keeps the client and clock the page had, should the page go while it waits.
    const SalesChartService service = m_service;
    std::optional<SalesDashboardData> data;
    try {
        data = co_await service.loadDashboard(range);
    } catch (...) {
        // The page says it failed in its own words; the cause is not shown.
    }
    QList<SalesDayPoint> weekdays;
    if (data) {
        try {
            weekdays = co_await service.loadSalesByWeekday();
        } catch (...) {
            // The weekday card shows its empty state instead.
        }
    }
    if (!self || !m_loads.isCurrent(token))
        co_return;
    // Figures that come before the cards are ready wait the few turns the rest takes, so that
    // the frame they arrive in only fills and paints.
    auto arrive = [this, token, range, data = std::move(data), weekdays = std::move(weekdays)]() mutable {
        if (m_loads.isCurrent(token))
            showFigures(std::move(data), std::move(weekdays), range);
    };
    if (m_prepared)
        arrive();
    else
        m_arrival = std::move(arrive);
}

void SalesAnalyticsPage::showFigures(std::optional<SalesDashboardData> data, QList<SalesDayPoint> weekdays,
                                     SalesTrendRange range) {
    // The cards are filled and laid out in this turn and painted in the next: the two together
    // made the longest block of the page. Until then the window keeps the frame it shows.
    if (updatesEnabled()) {
        setUpdatesEnabled(false);
        QTimer::singleShot(0, this, [this] { setUpdatesEnabled(true); });
    }
    m_loading = false;
    m_pull->endRefresh();
    m_errorPull->endRefresh();
    if (!data) {
        m_error = LangService::t(u"sales_error_load_failed"_s) + u' ' +
                  LangService::t(u"sales_error_pull_to_retry"_s);
    } else {
        m_data = std::move(data);
        // A range picked while this load ran has its own load, which decides the trend.
        if (range == m_range && !m_trendLoading) {
            m_trendPoints = m_data->trendPoints;
            m_shownRange = range;
        }
        m_weekdayPoints = std::move(weekdays);
        fillCards();
    }
    applyState();
    emit loadFinished();
}

void SalesAnalyticsPage::_onRangeChanged(SalesTrendRange range) {
    if (range == m_range) {
        checkRange(range);
        return;
    }
    m_range = range;
    checkRange(range);
    runGuarded(this, [this, range] { return loadRange(range); }, {});
}

QCoro::Task<void> SalesAnalyticsPage::loadRange(SalesTrendRange range) {
    const LoadGeneration::Token token = m_trendLoads.next();
    QPointer<SalesAnalyticsPage> self(this);
    m_trendLoading = true;
    fillTrend();
    const SalesChartService service = m_service;
    std::optional<QList<SalesTrendPoint>> points;
    try {
        points = co_await service.loadTrend(range);
    } catch (...) {
        // No message: the selector goes back to the range whose points are shown.
    }
    if (!self || !m_trendLoads.isCurrent(token))
        co_return;
    m_trendLoading = false;
    if (points) {
        m_trendPoints = std::move(*points);
        m_shownRange = range;
    } else {
        m_range = m_shownRange;
        checkRange(m_range);
    }
    fillTrend();
    emit trendFinished();
}

void SalesAnalyticsPage::checkRange(SalesTrendRange range) {
    if (QAbstractButton* button = m_rangeGroup->button(int(range)))
        button->setChecked(true);
}

QString SalesAnalyticsPage::_formatCurrency(double amount) const {
    return Shop::_tzs(this, amount);
}

void SalesAnalyticsPage::applyState() {
    m_errorView->setMessage(m_error.value_or(QString()));
    const BodyPart body = m_loading ? Skeleton : m_error ? Error : Content;
    m_body->setCurrentIndex(body);
    m_body->updateGeometry();
}

void SalesAnalyticsPage::fillCards() {
    const SalesDashboardData& data = *m_data;
    const QLocale figures = CurrencyProvider::of(this).fmt().locale();
    m_kpis.at(0)->setValue(_formatCurrency(data.todayRevenue), Icons::payments, m_palette.primary);
    m_kpis.at(1)->setValue(_formatCurrency(data.todayProfit), Icons::trendUp, m_palette.success);
    m_kpis.at(2)->setValue(figure(QString::number(data.todayItemsSold), this), Icons::shoppingBag,
                           m_palette.primary);
    const bool rising = data.growthPercent >= 0;
    double growth = std::round(data.growthPercent * 10) / 10;
    if (growth == 0)
        growth = 0; // no "-0.0"
    m_kpis.at(3)->setValue(
        figure((rising ? u"+"_s : QString()) + QString::number(growth, 'f', 1) + u'%', this),
        rising ? Icons::arrowUp : Icons::arrowDown, rising ? m_palette.success : m_palette.danger);
    placeCards();

    fillTrend();

    // Revenue and profit per month, the month named under every second group.
    const QLocale names = LangService::locale();
    QList<double> revenues;
    QList<double> profits;
    QStringList monthLabels;
    for (int i = 0; i < data.revenueProfitPoints.size(); ++i) {
        const RevenueProfitPoint& point = data.revenueProfitPoints.at(i);
        revenues.append(point.revenue);
        profits.append(point.profit);
        monthLabels.append(i % 2 == 0 ? names.monthName(point.month.month(), QLocale::ShortFormat)
                                      : QString());
    }
    const bool monthsEmpty = allZero(revenues) && allZero(profits);
    if (!monthsEmpty) {
        AnalyticsChart::Content months;
        months.kind = AnalyticsChart::Kind::Bars;
        months.series = {{revenues, m_palette.primary}, {profits, m_palette.success}};
        months.labels = monthLabels;
        months.legend = {{m_palette.primary, LangService::t(u"sales_legend_revenue"_s)},
                         {m_palette.success, LangService::t(u"sales_legend_profit"_s)}};
        months.axisText = [this](double v) { return _formatCurrency(v); };
        months.tooltip = [this, revenues, profits](int index, int series) {
            return joined(LangService::t(series == 0 ? u"sales_legend_revenue"_s : u"sales_legend_profit"_s),
                          u'\n', _formatCurrency(series == 0 ? revenues.value(index) : profits.value(index)));
        };
        m_revenueProfitChart->setContent(months);
    }
    m_revenueProfitCard->setState(monthsEmpty ? AnalyticsCard::State::Empty : AnalyticsCard::State::Chart);
    m_revenueProfitCard->setInsight(SalesInsights::revenueProfit(data.revenueProfitPoints));

    m_topChart->setProducts(
        data.topSellingProducts,
        [this](qint64 units) {
            return joined(figure(QString::number(units), this), u' ', LangService::t(u"sales_label_sold"_s));
        },
        [this](double amount) { return _formatCurrency(amount); });
    m_topCard->setState(data.topSellingProducts.isEmpty() ? AnalyticsCard::State::Empty
                                                          : AnalyticsCard::State::Chart);
    m_topCard->setInsight(SalesInsights::topProducts(data.topSellingProducts));

    // Today's hours, labelled every four.
    QList<double> counts;
    QStringList hourLabels;
    const auto hourShort = [names, this](int hour) {
        return figure(names.toString(QTime(hour, 0), u"hAP"_s), this);
    };
    for (const SalesHourPoint& point : data.hourPoints) {
        counts.append(double(point.salesCount));
        hourLabels.append(point.hour % 4 == 0 ? hourShort(point.hour) : QString());
    }
    if (!allZero(counts)) {
        AnalyticsChart::Content hours;
        hours.series = {{counts, m_palette.primary}};
        hours.labels = hourLabels;
        hours.axisWidth = 40;
        hours.axisText = [figures](double v) { return figures.toString(qint64(std::llround(v))); };
        hours.tooltip = [hourShort, counts, figures](int index, int) {
            return joined(hourShort(index), u'\n',
                          joined(figures.toString(qint64(counts.value(index))), u' ',
                                 LangService::t(u"sales_label_sales"_s)));
        };
        m_hourChart->setContent(hours);
    }
    m_hourCard->setState(allZero(counts) ? AnalyticsCard::State::Empty : AnalyticsCard::State::Chart);
    m_hourCard->setInsight(SalesInsights::hourly(data.hourPoints));

    // Revenue per weekday, Monday first.
    QList<SalesDayPoint> days = m_weekdayPoints;
    std::sort(days.begin(), days.end(),
              [](const SalesDayPoint& a, const SalesDayPoint& b) { return a.weekday < b.weekday; });
    QList<double> dayRevenues;
    QStringList dayLabels;
    for (const SalesDayPoint& point : days) {
        dayRevenues.append(point.revenue);
        dayLabels.append(weekdayName(point.weekday, false));
    }
    const bool daysEmpty = days.isEmpty() || allZero(dayRevenues);
    if (!daysEmpty) {
        AnalyticsChart::Content weekdays;
        weekdays.kind = AnalyticsChart::Kind::Bars;
        weekdays.series = {{dayRevenues, m_palette.primary}};
        weekdays.labels = dayLabels;
        weekdays.barWidth = 14;
        weekdays.barRadius = 4;
        weekdays.axisText = [this](double v) { return _formatCurrency(v); };
        weekdays.tooltip = [this, days](int index, int) {
            return joined(weekdayName(days.value(index).weekday, true), u'\n',
                          _formatCurrency(days.value(index).revenue));
        };
        m_weekdayChart->setContent(weekdays);
    }
    m_weekdayCard->setState(daysEmpty ? AnalyticsCard::State::Empty : AnalyticsCard::State::Chart);
    m_weekdayCard->setInsight(SalesInsights::weekday(m_weekdayPoints));
}

void SalesAnalyticsPage::fillTrend() {
    if (m_trendLoading) {
        m_trendCard->setState(AnalyticsCard::State::Loading);
        m_trendCard->setInsight(std::nullopt);
        return;
    }
    QList<double> revenues;
    for (const SalesTrendPoint& point : std::as_const(m_trendPoints))
        revenues.append(point.revenue);
    const bool empty = allZero(revenues);
    if (!empty) {
        // Labels in the style of the range the points belong to.
        const QLocale names = LangService::locale();
        const int step = AnalyticsAxis::labelStep(int(m_trendPoints.size()));
        QStringList labels;
        for (int i = 0; i < m_trendPoints.size(); ++i) {
            const QDate date = m_trendPoints.at(i).date;
            if (i % step != 0)
                labels.append(QString());
            else if (m_shownRange == SalesTrendRange::month12)
                labels.append(names.monthName(date.month(), QLocale::ShortFormat));
            else
                labels.append(joined(names.dayName(date.dayOfWeek(), QLocale::ShortFormat), u' ',
                                     figure(QString::number(date.day()), this)));
        }
        AnalyticsChart::Content trend;
        trend.series = {{revenues, m_palette.primary}};
        trend.labels = labels;
        trend.axisText = [this](double v) { return _formatCurrency(v); };
        trend.tooltip = [this, revenues](int index, int) { return _formatCurrency(revenues.value(index)); };
        m_trendChart->setContent(trend);
    }
    m_trendCard->setState(empty ? AnalyticsCard::State::Empty : AnalyticsCard::State::Chart);
    m_trendCard->setInsight(SalesInsights::trend(m_trendPoints));
}

void SalesAnalyticsPage::placeCards() {
    // The page's own width: the scroll area's viewport is laid out only after this resize.
    const int width = this->width();
    const bool wide = width >= AnalyticsTheme::wideFrom;
    const int maxWidth = wide ? AnalyticsTheme::wideMax : AnalyticsTheme::narrowMax;
    m_content->setMaximumWidth(maxWidth);
    const int contentWidth = std::min(width, maxWidth) - 2 * AnalyticsTheme::padding;
    // Four in a row only while each card has room for its whole figure; a shop's revenue can run
    // to ten digits, and a cut figure is a wrong one.
    int need = 0;
    for (const AnalyticsKpiCard* card : std::as_const(m_kpis))
        need = std::max(need, card->wholeValueWidth());
    const bool kpiRow =
        contentWidth >= AnalyticsTheme::kpiRowFrom && (contentWidth - 3 * AnalyticsTheme::gap) / 4 >= need;
    if (m_placed && wide == m_wide && kpiRow == m_kpiRow)
        return;
    m_placed = true;
    m_wide = wide;
    m_kpiRow = kpiRow;
    // The same cards move between the arrangements; none is recreated.
    for (AnalyticsKpiCard* card : std::as_const(m_kpis))
        m_kpiGrid->removeWidget(card);
    for (int i = 0; i < m_kpis.size(); ++i)
        m_kpiGrid->addWidget(m_kpis.at(i), kpiRow ? 0 : i / 2, kpiRow ? i : i % 2);
    for (int c = 0; c < 4; ++c)
        m_kpiGrid->setColumnStretch(c, kpiRow || c < 2 ? 1 : 0);

    for (AnalyticsCard* card : {m_trendCard, m_revenueProfitCard, m_topCard, m_hourCard, m_weekdayCard}) {
        m_leftColumn->removeWidget(card);
        m_rightColumn->removeWidget(card);
        m_cardGrid->removeWidget(card);
    }
    // Each column stacks its own cards, so a short card leaves no gap beside a tall one.
    if (wide) {
        m_leftColumn->addWidget(m_trendCard);
        m_leftColumn->addWidget(m_topCard);
        m_rightColumn->addWidget(m_revenueProfitCard);
        m_rightColumn->addWidget(m_hourCard);
    } else {
        for (AnalyticsCard* card : {m_trendCard, m_revenueProfitCard, m_topCard, m_hourCard})
            m_leftColumn->addWidget(card);
    }
    m_cardGrid->addWidget(m_weekdayCard, 1, 0, 1, 2);
    m_cardGrid->setColumnStretch(0, 1);
    m_cardGrid->setColumnStretch(1, wide ? 1 : 0);
    m_cardGrid->setHorizontalSpacing(wide ? AnalyticsTheme::gap : 0);
}

void SalesAnalyticsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCards();
}

void SalesAnalyticsPage::changeEvent(QEvent* event) {
    // The charts mirror with the layout; their labels are laid out again.
    if (event->type() == QEvent::LayoutDirectionChange && m_data)
        fillCards();
    QWidget::changeEvent(event);
}

void SalesAnalyticsPage::applyColours(const Palette& palette) {
    m_palette = palette;
    static_cast<DashboardSkeleton*>(m_skeleton)->setPalette(palette);
    for (AnalyticsKpiCard* card : std::as_const(m_kpis))
        card->setPalette(palette);
    for (AnalyticsCard* card : {m_trendCard, m_revenueProfitCard, m_topCard, m_hourCard, m_weekdayCard})
        card->setPalette(palette);
    for (AnalyticsChart* chart : {m_trendChart, m_revenueProfitChart, m_hourChart, m_weekdayChart})
        chart->setColours(palette.border, palette.textSecondary, palette.textPrimary);
    m_topChart->setColours(palette.textPrimary, palette.textMuted, palette.primary, palette.surfaceAlt);
    setColour(m_errorView->textPart(), palette.textSecondary);
    QPalette area = m_scroll->viewport()->palette();
    area.setColor(QPalette::Window, palette.background);
    m_scroll->viewport()->setPalette(area);
    m_scroll->widget()->setPalette(area);
    m_errorPull->area()->viewport()->setPalette(area);
    m_errorView->setPalette(area);
    // A thin bar of the page's colours: the style's own bar, gradients and all, cost a few
    // milliseconds of every frame that showed it.
    m_scroll->verticalScrollBar()->setStyleSheet(
        u"QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 30px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"_s.arg(
            palette.border.name(QColor::HexArgb)));
    if (m_data)
        fillCards();
    update();
}

void SalesAnalyticsPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_palette.background);
}
