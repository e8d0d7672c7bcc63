/*
 * Builds the widgets of an information page from the outside in. buildPage() lays out the bar and
 * the scrolling column it returns, addCard() hangs a card in that column and returns the card's
 * own column, and the remaining functions add rows to it. Each adding function takes its parent
 * widget from the layout it is given, so that layout must already be installed on a widget. Qt's
 * parent links own everything and no state is kept here. Texts, alignment and chevrons follow the
 * application's direction at the time of building and are not updated afterwards.
 */
#include "Pages/settings/settings_info_parts.h"

#include "Pages/settings/settings_back_arrow.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/theme_palette.h"
#include "services/lang_service.h"

#include <QAbstractButton>
#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace Hue = ThemePalette::Hue;

namespace SettingsInfoParts {

namespace {

// AlignAbsolute stops Qt from mirroring the side once more in a right-to-left widget; without it
// the explicit AlignRight would end up on the left.
PlainLabel* text(const QString& shown, const QString& style, QWidget* parent) {
    auto* label = new PlainLabel(shown, parent);
    label->setWordWrap(true);
    // Start-aligned by the layout, not by the text: an address in an Arabic page lines up with
    // the Arabic texts around it.
    label->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute |
                        (QGuiApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
    label->setStyleSheet(style);
    return label;
}

IconGlyph* tile(char32_t icon, QRgb colour, QRgb background, int side, int iconSize, QWidget* parent) {
    IconGlyph::Look look;
    look.iconSize = iconSize;
    look.side = side;
    look.tile = QColor::fromRgba(background);
    look.tileRadius = 10;
    return new IconGlyph(icon, QColor::fromRgba(colour), look, parent);
}

// The title above the subtitle, beside an icon tile; what the arrow and information rows share.
QHBoxLayout* iconAndLines(QWidget* row, IconGlyph* icon, const QString& title, const QString& subtitle,
                          bool boldTitle) {
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 10, 4, 10);
    line->setSpacing(12);
    line->addWidget(icon, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(text(
        title,
        u"color: %1; font-size: 14px; font-weight: %2;"_s.arg(css(Hue::slate900)).arg(boldTitle ? 700 : 600),
        row));
    // An empty subtitle adds no label, so no blank second line makes the row taller.
    if (!subtitle.isEmpty())
        lines->addWidget(text(subtitle, u"color: %1; font-size: 12px;"_s.arg(css(Hue::slate500)), row));
    // The stretch gives the texts all the width the icon leaves, which also keeps a chevron added
    // afterwards at the far end.
    line->addLayout(lines, 1);
    return line;
}

// A row read and pressed as one button: its children draw, the row takes the mouse and the keys.
class ArrowRow : public QAbstractButton {
public:
    explicit ArrowRow(QWidget* parent)
        : QAbstractButton(parent) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        // Asks Qt to repaint the row when the pointer enters or leaves; paintEvent() depends on
        // that to show and clear the hover fill.
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    // Wrapped texts need more height as the row gets narrower, and the layout works out how much.
    // The answer -1 is Qt's way of saying that height does not depend on width.
    int heightForWidth(int width) const override {
        return layout() ? layout()->totalHeightForWidth(width) : -1;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // An idle row paints nothing and lets the card show through. Keyboard focus gets the same
        // fill as hovering, so the focused row can be told apart.
        if (!underMouse() && !hasFocus() && !isDown())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(isDown() ? Hue::slate100 : Hue::slate50));
        painter.drawRoundedRect(rect(), 10, 10);
    }

    void keyPressEvent(QKeyEvent* event) override {
        // Alt+Left is the way back: a button would take it to move the focus.
        if (event->modifiers() & Qt::AltModifier) {
            // An ignored key event travels on to the parent widget instead of ending at this row.
            event->ignore();
            return;
        }
        // Return and Enter click on the press itself. Other keys go to the base class, where Space
        // presses the button and clicks on release.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
};

} // namespace

// Alpha is turned from 0..255 into a fraction with two decimals: 26 gives 26 / 255 = 0.10, 51
// gives 0.20 and 64 gives 0.25. QString::number() writes a decimal point whatever the locale, as a
// style sheet needs.
QString css(QRgb colour) {
    return u"rgba(%1, %2, %3, %4)"_s.arg(qRed(colour))
        .arg(qGreen(colour))
        .arg(qBlue(colour))
        .arg(QString::number(qAlpha(colour) / 255.0, 'f', 2));
}

// The action belongs to the page and dies with it. It must also be added to the page with
// addAction(), because a shortcut only listens on widgets that carry its action.
void addBackKeys(QWidget* page) {
    auto* back = new QAction(page);
    back->setShortcut(QKeySequence(Qt::AltModifier | Qt::Key_Left));
    back->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(back, &QAction::triggered, page, [page] {
        Navigator* navigator = Navigator::of(page);
        // Only the page on top may pop. Without the comparison, a page lying under another one or
        // already leaving would remove somebody else's route.
        if (navigator && navigator->routeOf(page) == navigator->currentId())
            navigator->pop();
    });
    page->addAction(back);
}

// The page needs its object name before this call, since the background rule selects by it, and
// must not have a layout yet.
QVBoxLayout* buildPage(QWidget* page, const QString& title, const QString& backName) {
    addBackKeys(page);
    // A plain QWidget subclass does not draw its style sheet background without this attribute;
    // the bar, the body and the cards set it for the same reason.
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(u"#%1 { background: %2; }"_s.arg(page->objectName(), css(Hue::slate100)));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(page);
    bar->setObjectName(u"infoAppBar"_s);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(u"#infoAppBar { background: %1; } #infoAppBar QToolButton { color: white; }"_s.arg(
        css(Hue::slate900)));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 10, 16, 10);
    QToolButton* back = Navigator::createBackButton(bar);
    back->setObjectName(backName);
    back->setAccessibleName(LangService::t(u"info_pages_back"_s));
    back->setToolTip(back->accessibleName());
    SettingsBackArrow::dress(back);
    row->addWidget(back);
    row->addWidget(text(title, u"color: white; font-size: 18px; font-weight: 800;"_s, bar), 1);
    layout->addWidget(bar);

    auto* scroll = new QScrollArea(page);
    // The body follows the width of the viewport, so long texts wrap and the page scrolls only
    // vertically.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A focused scroll area would take Alt+Left for scrolling; the rows take the focus instead.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* body = new QWidget(scroll);
    body->setObjectName(u"infoBody"_s);
    body->setAttribute(Qt::WA_StyledBackground);
    body->setStyleSheet(u"#infoBody { background: %1; }"_s.arg(css(Hue::slate100)));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
    return column;
}

// The name doubles as the style sheet selector, so it must be a valid identifier. Selecting by
// name also keeps the border and the rounding off the labels inside the card.
QVBoxLayout* addCard(QVBoxLayout* column, const QString& name) {
    QWidget* parent = column->parentWidget();
    auto* card = new QWidget(parent);
    card->setObjectName(name);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(u"#%1 { background: white; border: 1px solid %2; border-radius: 16px; }"_s.arg(
        name, css(Hue::slate200)));
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(16, 16, 16, 12);
    rows->setSpacing(6);
    column->addWidget(card);
    return rows;
}

// The box is 34 pixels wide with a 1-pixel border on both sides, which leaves 34 - 2 = 32 for the
// glyph's side. The fill and the border are the icon's own colour at alpha 26 and 51.
void addCardHeader(QVBoxLayout* card, const QString& title, char32_t icon, QRgb colour) {
    QWidget* parent = card->parentWidget();
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* box = new QFrame(parent);
    box->setFixedSize(34, 34);
    box->setStyleSheet(u"QFrame { background: %1; border: 1px solid %2; border-radius: 10px; }"_s.arg(
        css(ThemePalette::withAlpha(colour, 26)), css(ThemePalette::withAlpha(colour, 51))));
    auto* inBox = new QHBoxLayout(box);
    inBox->setContentsMargins(0, 0, 0, 0);
    IconGlyph::Look look;
    look.iconSize = 18;
    look.side = 32;
    inBox->addWidget(new IconGlyph(icon, QColor::fromRgba(colour), look, box), 0, Qt::AlignCenter);
    row->addWidget(box);
    row->addWidget(
        text(title, u"color: %1; font-size: 15px; font-weight: 800;"_s.arg(css(Hue::slate900)), parent), 1);
    card->addLayout(row);
    card->addSpacing(4);
}

void addDivider(QVBoxLayout* card) {
    auto* line = new QFrame(card->parentWidget());
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: %1; border: none;"_s.arg(css(Hue::slate100)));
    card->addWidget(line);
}

// The row carries the title and subtitle as its accessible name and description, because assistive
// tools should meet one button and not separate labels. The returned row belongs to the card.
QAbstractButton* addArrowRow(QVBoxLayout* card, const QString& name, QRgb background, QRgb iconColour,
                             char32_t icon, const QString& title, const QString& subtitle,
                             std::function<void()> onTap) {
    auto* row = new ArrowRow(card->parentWidget());
    row->setObjectName(name);
    row->setAccessibleName(title);
    row->setAccessibleDescription(subtitle);
    QHBoxLayout* line =
        iconAndLines(row, tile(icon, iconColour, background, 38, 18, row), title, subtitle, true);
    IconGlyph::Look look;
    look.iconSize = 16;
    look.side = 20;
    // Layouts mirror the place of the chevron but not its drawing, so the glyph is chosen by
    // direction.
    const bool rightToLeft = QGuiApplication::isRightToLeft();
    line->addWidget(new IconGlyph(rightToLeft ? Icon::chevronBackward : Icon::chevronForward,
                                  QColor::fromRgba(Hue::slate400), look, row),
                    0, Qt::AlignVCenter);
    // An empty onTap leaves a row that does nothing when clicked; calling an empty std::function
    // would throw.
    QObject::connect(row, &QAbstractButton::clicked, row, [tap = std::move(onTap)] {
        if (tap)
            tap();
    });
    card->addWidget(row);
    return row;
}

// Unlike an arrow row, the tile background is derived from the icon's colour, at alpha 26, and the
// title is drawn in the lighter weight 600.
void addInfoRow(QVBoxLayout* card, char32_t icon, QRgb colour, const QString& title,
                const QString& subtitle) {
    auto* row = new QWidget(card->parentWidget());
    iconAndLines(row, tile(icon, colour, ThemePalette::withAlpha(colour, 26), 38, 18, row), title, subtitle,
                 false);
    card->addWidget(row);
}

// The tint colours the box, with a fill at alpha 26 and a border at 64, while the ink colours the
// icon and the text. The label is named after the box with "Text" appended, so "notifInfo" holds
// "notifInfoText".
QWidget* addNotice(QVBoxLayout* card, const QString& name, QRgb tint, QRgb ink, const QString& shown) {
    auto* box = new QFrame(card->parentWidget());
    box->setObjectName(name);
    box->setStyleSheet(u"#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_s.arg(
        name, css(ThemePalette::withAlpha(tint, 26)), css(ThemePalette::withAlpha(tint, 64))));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    IconGlyph::Look look;
    look.iconSize = 18;
    look.side = 20;
    // Aligned to the top so the icon stays beside the first line when the text wraps.
    row->addWidget(new IconGlyph(Icon::info, QColor::fromRgba(ink), look, box), 0, Qt::AlignTop);
    auto* label = text(
        shown, u"color: %1; font-size: 12px; border: none; background: transparent;"_s.arg(css(ink)), box);
    label->setObjectName(name + u"Text"_s);
    row->addWidget(label, 1);
    card->addWidget(box);
    return box;
}

} // namespace SettingsInfoParts
