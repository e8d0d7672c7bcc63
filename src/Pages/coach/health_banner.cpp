/*
 * Shows a score in a strip with two stacked pages: grey blocks at index 0 and the real content at
 * index 1. The constructor builds both pages once and leaves the grey one in front; showScore
 * fills the widgets of the content page and then brings it forward, and showSkeleton goes back
 * without clearing them. The current index is the only record of the loading state. The four bars
 * are kept in a list whose order has to match the values showScore writes.
 */
#include "Pages/coach/health_banner.h"

#include "Pages/coach/score_gauge.h"
#include "platform/ui/elided_label.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QProgressBar>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Critical leaves the switch and shares the last return, so a value without a case of its own is
// drawn red as well.
QColor bandColour(HealthScore::Band band) {
    switch (band) {
    case HealthScore::Band::Excellent:
        return QColor(0x10, 0xB9, 0x81);
    case HealthScore::Band::Good:
        return QColor(0x0D, 0x94, 0x88);
    case HealthScore::Band::Risky:
        return QColor(0xF5, 0x9E, 0x0B);
    case HealthScore::Band::Critical:
        break;
    }
    return QColor(0xF4, 0x3F, 0x5E);
}

// The block's size is fixed, so the layouts around it cannot stretch it. A radius of half the
// height rounds the ends fully: 52 by 52 with 26 is a circle, 70 by 12 with 6 a pill.
QWidget* placeholder(int width, int height, int radius, QWidget* parent) {
    auto* block = new QWidget(parent);
    block->setObjectName(u"healthSkeletonBlock"_s);
    block->setFixedSize(width, height);
    block->setStyleSheet(u"background: #E2E8F0; border-radius: %1px;"_s.arg(radius));
    return block;
}

// Grey blocks where the gauge, the texts and the bars will be.
QWidget* skeleton(QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(u"healthSkeleton"_s);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(placeholder(52, 52, 26, page));
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->addWidget(placeholder(70, 12, 6, page));
    top->addWidget(placeholder(50, 12, 6, page));
    top->addStretch();
    column->addLayout(top);
    column->addWidget(placeholder(160, 10, 5, page));
    auto* bars = new QHBoxLayout;
    for (int i = 0; i < 4; ++i)
        bars->addWidget(placeholder(40, 5, 2, page));
    bars->addStretch();
    column->addLayout(bars);
    // The column takes the spare width, as in the real content, so the texts do not shift much
    // when the pages change.
    row->addLayout(column, 1);
    return page;
}

} // namespace

HealthBanner::HealthBanner(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"healthBanner"_s);
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(16, 10, 16, 10);
    // Has to be added first: showSkeleton and isLoading take index 0 for the placeholders,
    // showScore index 1 for the content.
    m_pages->addWidget(skeleton(this));

    auto* content = new QWidget(this);
    content->setObjectName(u"healthContent"_s);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_gauge = new ScoreGauge(content);
    m_gauge->setObjectName(u"healthGauge"_s);
    row->addWidget(m_gauge, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    m_label = new PlainLabel(content);
    m_label->setObjectName(u"healthLabel"_s);
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    top->addWidget(m_label);
    m_badge = new PlainLabel(LangService::t(u"ai_financial_health_badge"_s), content);
    m_badge->setObjectName(u"healthBadge"_s);
    top->addWidget(m_badge);
    top->addStretch();
    column->addLayout(top);

    // Starts empty; showScore gives it its text.
    m_summary = new ElidedLabel(QString(), content);
    m_summary->setObjectName(u"healthSummary"_s);
    column->addWidget(m_summary);

    struct Bar {
        const char16_t* key;
        QColor colour;
    };
    // Savings, expenses, goals, reserve: the order the sub-scores are read in.
    const Bar bars[] = {{u"ai_score_savings", QColor(0x10, 0xB9, 0x81)},
                        {u"ai_score_expenses", QColor(0x0D, 0x94, 0x88)},
                        {u"ai_score_goals", QColor(0xF5, 0x9E, 0x0B)},
                        {u"ai_score_reserve", QColor(0x63, 0x66, 0xF1)}};
    auto* barRow = new QHBoxLayout;
    barRow->setSpacing(8);
    for (const Bar& bar : bars) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        const QString name = LangService::t(QString::fromUtf16(bar.key));
        // The four names share the banner's width; a narrow window cuts them rather than the
        // banner pushing the page wider than the window.
        auto* label = new ElidedLabel(name, content);
        label->setObjectName(u"healthMiniBarName"_s);
        label->setPixelSize(10);
        cell->addWidget(label);
        auto* meter = new QProgressBar(content);
        meter->setObjectName(u"healthMiniBar"_s);
        meter->setRange(0, 100);
        meter->setTextVisible(false);
        meter->setFixedHeight(5);
        // A progress bar asks its full width as its least; this one has no text to keep.
        meter->setMinimumWidth(12);
        // The meter shows no text, so the name is what tells a screen reader which sub-score it
        // is.
        meter->setAccessibleName(name);
        meter->setStyleSheet(
            u"QProgressBar { background: #E2E8F0; border: none; border-radius: 2px; }"
            "QProgressBar::chunk { background: %1; border-radius: 2px; }"_s.arg(bar.colour.name()));
        cell->addWidget(meter);
        // Equal stretch gives the four cells the same share of the width, however long their names
        // are.
        barRow->addLayout(cell, 1);
        // Appended in the order of the bars array, so index 0 is savings and index 3 reserve.
        m_bars << meter;
    }
    column->addLayout(barRow);
    row->addLayout(column, 1);
    m_pages->addWidget(content);
    showSkeleton();
}

void HealthBanner::showSkeleton() {
    m_pages->setCurrentIndex(0);
}

bool HealthBanner::isLoading() const {
    return m_pages->currentIndex() == 0;
}

// Can be called again at any time: each call overwrites the texts, colours and bar values of the
// one before. The page is switched last, after the widgets hold the new score.
void HealthBanner::showScore(const HealthScore& score) {
    const QColor colour = bandColour(score.band());
    const QString shown =
        LangService::withDigitsOf(QString::number(score.shownScore()), LangService::locale());
    // The arc follows score(), while the number in the middle is shownScore() in the locale's
    // digits.
    m_gauge->setScore(score.score(), colour, shown);
    // The gauge paints its number itself, so assistive tools can read it only from this name.
    m_gauge->setAccessibleName(LangService::t(u"ai_financial_health_badge"_s) + u": "_s + shown);
    m_label->setText(score.label());
    m_label->setStyleSheet(u"color: %1;"_s.arg(colour.name()));
    // One argument fills both %1 marks, so text and border share the band's colour.
    m_badge->setStyleSheet(
        u"color: %1; border: 1px solid %1; border-radius: 8px; padding: 0 6px; font-size: 10px;"_s.arg(
            colour.name()));
    m_summary->setText(score.summary());
    const double values[] = {score.savingsScore(), score.expenseScore(), score.goalScore(),
                             score.reserveScore()};
    // The list holds exactly the four bars from the constructor; a fifth would read past the end
    // of values. Clamping comes before rounding, as QProgressBar ignores a value outside its range
    // and would keep the old one: 72.5 becomes 73, 104.2 becomes 100 and -3 becomes 0.
    for (int i = 0; i < m_bars.size(); ++i)
        m_bars[i]->setValue(int(std::lround(std::clamp(values[i], 0.0, 100.0))));
    m_pages->setCurrentIndex(1);
}
