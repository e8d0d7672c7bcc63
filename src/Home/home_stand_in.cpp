/*
 * Builds a static page once in its constructor and keeps no state afterwards; callers pass
 * translation keys, which are turned into text here.
 */
#include "Home/home_stand_in.h"

#include "Home/home_text.h"
#include "Home/home_theme.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/navigator.h"
#include "services/lang_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = HomeTheme;

namespace {
constexpr char32_t kHourglass = 0xE2B2; // hourglass
}

// Uses titleKey for the bar and the headline alike, so the same words appear twice on the page.
HomeStandIn::HomeStandIn(const QString& titleKey, QWidget* parent)
    : HomeStandIn(titleKey, titleKey, u"shell_coming_soon"_s, kHourglass, parent) {}

HomeStandIn::HomeStandIn(const QString& titleKey, const QString& headlineKey, const QString& textKey,
                         char32_t icon, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"homeStandIn_"_s + titleKey);
    // Painted, so the page never shows through as an empty screen.
    setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the background to this page and keeps it off the child widgets. The
    // key becomes part of that selector, so it must be a plain identifier: a dot in it would be
    // read as the start of a class name and the rule would not match.
    setStyleSheet(u"#homeStandIn_%1 { background: %2; }"_s.arg(titleKey, T::css(T::background)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 24);

    auto* bar = new QHBoxLayout;
    QToolButton* back = Navigator::createBackButton(this);
    bar->addWidget(back);
    bar->addWidget(
        HomeText::label(u"homeStandInBarTitle"_s, LangService::t(titleKey), 16, true, T::text, this), 1);
    column->addLayout(bar);
    column->addStretch();

    IconGlyph::Look look;
    look.iconSize = 36;
    look.side = 72;
    look.tile = QColor::fromRgba(T::cardBorder);
    // Half of the side of 72, which rounds the tile into a circle.
    look.tileRadius = 36;
    auto* glyph = new IconGlyph(icon, QColor::fromRgba(T::teal), look, this);
    glyph->setObjectName(u"homeStandInIcon"_s);
    column->addWidget(glyph, 0, Qt::AlignHCenter);
    QLabel* headline =
        HomeText::label(u"homeStandInTitle"_s, LangService::t(headlineKey), 20, true, T::text, this);
    headline->setAlignment(Qt::AlignCenter);
    headline->setWordWrap(true);
    column->addWidget(headline);
    QLabel* text = HomeText::label(u"homeStandInText"_s, LangService::t(textKey), 14, false, T::muted, this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addStretch(2);
}
