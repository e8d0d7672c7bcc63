/*
 * Builds the shell of a legal page and then fills its card piece by piece. build() puts a header
 * band above a scroll area and returns the column inside the card; the add functions append to
 * that column, so the order of the calls is the order on screen. They find the card through the
 * column's parentWidget(), so the column has to be installed on a widget, as the one from build()
 * is. The widgets made here are parented into the page's tree and are destroyed with it.
 */
#include "Pages/settings/legal_document_parts.h"

#include "Pages/settings/settings_back_arrow.h"
#include "Pages/settings/settings_info_parts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/theme_palette.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace Hue = ThemePalette::Hue;
using SettingsInfoParts::css;

namespace LegalDocumentParts {

namespace {

// AlignAbsolute stops Qt from mirroring left and right by the label's own direction, so the side
// picked here from the application's direction is final. It is read once, when the label is made.
PlainLabel* label(const QString& text, const QString& style, QWidget* parent) {
    auto* l = new PlainLabel(text, parent);
    l->setWordWrap(true);
    // Start-aligned by the layout, not by the text: an address in an Arabic page lines up with
    // the Arabic texts around it.
    l->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute |
                    (QGuiApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
    l->setStyleSheet(style);
    return l;
}

} // namespace

// The page needs its object name before this call, because the name is written into the style
// sheet once: "privacyPolicyPage" gives the selector "#privacyPolicyPage". It must also have no
// layout yet, as Qt does not replace an existing one.
QVBoxLayout* build(QWidget* page, const Header& header) {
    SettingsInfoParts::addBackKeys(page);
    // A QWidget subclass paints a style sheet background only with this attribute or its own
    // paintEvent. The #name selector keeps the colour off the child widgets.
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(u"#%1 { background: %2; }"_s.arg(page->objectName(), css(Hue::slate100)));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* band = new QWidget(page);
    band->setObjectName(u"legalHeader"_s);
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(u"#legalHeader { background: %1; } #legalHeader QToolButton { color: white; }"_s.arg(
        css(Hue::slate900)));
    auto* bandColumn = new QVBoxLayout(band);
    bandColumn->setContentsMargins(16, 12, 16, 16);
    bandColumn->setSpacing(12);
    auto* top = new QHBoxLayout;
    QToolButton* back = Navigator::createBackButton(band);
    back->setObjectName(header.backName);
    back->setAccessibleName(header.backAccessibleName);
    back->setToolTip(header.backAccessibleName);
    SettingsBackArrow::dress(back);
    top->addWidget(back);
    // The stretch gives the title the width left beside the arrow, so a long title wraps there.
    top->addWidget(label(header.title, u"color: white; font-size: 22px; font-weight: 800;"_s, band), 1);
    bandColumn->addLayout(top);

    auto* sub = new QHBoxLayout;
    sub->setSpacing(12);
    IconGlyph::Look look;
    look.iconSize = 22;
    look.side = 44;
    look.tile = QColor::fromRgba(ThemePalette::withAlpha(Hue::white, 38));
    look.tileRadius = 10;
    sub->addWidget(new IconGlyph(header.icon, Qt::white, look, band), 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(label(header.subtitle, u"color: white; font-weight: 700; font-size: 14px;"_s, band));
    lines->addWidget(
        label(header.dateLine,
              u"color: %1; font-size: 12px;"_s.arg(css(ThemePalette::withAlpha(Hue::white, 178))), band));
    sub->addLayout(lines, 1);
    bandColumn->addLayout(sub);
    layout->addWidget(band);

    auto* scroll = new QScrollArea(page);
    // The body follows the viewport's width, so the labels wrap to it and the horizontal bar can
    // stay off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A focused scroll area would take Alt+Left for scrolling, and the document has nothing to
    // focus: the keys go to the page, and the navigator above it.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* body = new QWidget(scroll);
    body->setObjectName(u"legalBody"_s);
    body->setAttribute(Qt::WA_StyledBackground);
    body->setStyleSheet(u"#legalBody { background: %1; }"_s.arg(css(Hue::slate100)));
    auto* outer = new QVBoxLayout(body);
    outer->setContentsMargins(16, 16, 16, 16);
    auto* card = new QWidget(body);
    card->setObjectName(u"legalCard"_s);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(u"#legalCard { background: white; border-radius: 16px; }"_s);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(10);
    outer->addWidget(card);
    // Takes the spare height under a short document, so the card is not stretched to fill the
    // viewport.
    outer->addStretch(1);
    // Called once the body has its layout, as QScrollArea requires. Sections added to the card
    // later still make the body grow, because the area is resizable.
    scroll->setWidget(body);
    // The scroll area takes the spare height, while the band stays above it and does not scroll.
    layout->addWidget(scroll, 1);
    return column;
}

// The box goes to the end of the column like any other part, so it heads the card only if it is
// added first.
void addNotice(QVBoxLayout* card, QRgb tint, QRgb ink, const QString& text) {
    QWidget* parent = card->parentWidget();
    auto* box = new QFrame(parent);
    box->setObjectName(u"legalNotice"_s);
    box->setStyleSheet(u"#legalNotice { background: %1; border-radius: 10px; }"_s.arg(css(tint)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    IconGlyph::Look look;
    look.iconSize = 18;
    look.side = 20;
    // Aligned to the top so that the icon stays by the first line when the text wraps.
    row->addWidget(new IconGlyph(SettingsInfoParts::Icon::info, QColor::fromRgba(ink), look, box), 0,
                   Qt::AlignTop);
    row->addWidget(label(text, u"color: %1; font-size: 13px;"_s.arg(css(ink)), box), 1);
    card->addWidget(box);
}

void addHeading(QVBoxLayout* card, const QString& text) {
    card->addWidget(label(text, u"color: %1; font-size: 16px; font-weight: 800;"_s.arg(css(Hue::slate900)),
                          card->parentWidget()));
}

void addParagraph(QVBoxLayout* card, const QString& text) {
    card->addWidget(
        label(text, u"color: %1; font-size: 13px;"_s.arg(css(Hue::slate600)), card->parentWidget()));
}

void addRule(QVBoxLayout* card) {
    auto* line = new QFrame(card->parentWidget());
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: %1;"_s.arg(css(Hue::slate200)));
    card->addWidget(line);
}

// No rule is drawn above the line, only between it and the notice.
void addClosing(QVBoxLayout* card, const QString& line, const QString& notice) {
    addParagraph(card, line);
    addRule(card);
    card->addWidget(
        label(notice, u"color: %1; font-size: 11px;"_s.arg(css(Hue::slate400)), card->parentWidget()));
}

} // namespace LegalDocumentParts
