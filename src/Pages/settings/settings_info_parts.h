#pragma once

#include <functional>

#include <QRgb>
#include <QString>

class QAbstractButton;
class QVBoxLayout;
class QWidget;

// The look the notification, support, about and legal pages share: a dark app bar with a back
// arrow, white cards on a light-grey screen, card headers with a tinted icon tile, tappable rows
// with a chevron and plain information rows.
namespace SettingsInfoParts {

// Icons of the icon font these pages draw.
namespace Icon {
inline constexpr char32_t bell = 0xE0CE;            // bell
inline constexpr char32_t bellSimple = 0xE0D0;      // bell-simple
inline constexpr char32_t info = 0xE2CE;            // info
inline constexpr char32_t gear = 0xE270;            // gear
inline constexpr char32_t receipt = 0xE3EC;         // receipt
inline constexpr char32_t chartPie = 0xE158;        // chart-pie
inline constexpr char32_t alarm = 0xE006;           // alarm
inline constexpr char32_t brain = 0xE74E;           // brain
inline constexpr char32_t question = 0xE3E8;        // question
inline constexpr char32_t book = 0xE0E6;            // book-open
inline constexpr char32_t envelope = 0xE214;        // envelope
inline constexpr char32_t chat = 0xE5D0;            // whatsapp-logo
inline constexpr char32_t feedback = 0xE166;        // chat-centered-text
inline constexpr char32_t bug = 0xE5F4;             // bug
inline constexpr char32_t lightbulb = 0xE2DC;       // lightbulb
inline constexpr char32_t star = 0xE46A;            // star
inline constexpr char32_t users = 0xE4D6;           // users
inline constexpr char32_t twitter = 0xE4BC;         // x-logo
inline constexpr char32_t instagram = 0xE2D0;       // instagram-logo
inline constexpr char32_t gavel = 0xEA32;           // gavel
inline constexpr char32_t shield = 0xE40A;          // shield
inline constexpr char32_t document = 0xE23A;        // file-text
inline constexpr char32_t chevronForward = 0xE13A;  // caret-right
inline constexpr char32_t chevronBackward = 0xE138; // caret-left
} // namespace Icon

// `colour` as a style sheet colour.
QString css(QRgb colour);

// Alt+Left pops `page` from wherever the focus is inside it, a focused button included (a button
// would otherwise take the arrow to move the focus). Esc and the back arrow are the navigator's.
void addBackKeys(QWidget* page);

// Makes `page` a light-grey screen: its layout holds the app bar titled `title` and a scrolling
// column, which is returned for the cards. The back arrow is named `backName`.
QVBoxLayout* buildPage(QWidget* page, const QString& title, const QString& backName);

// A white card with rounded corners and a thin border, added to `column`; its own column is
// returned for the rows.
QVBoxLayout* addCard(QVBoxLayout* column, const QString& name);

// A small tile holding `icon` in `colour` on a 10 % tint with a 20 % border, then the title.
void addCardHeader(QVBoxLayout* card, const QString& title, char32_t icon, QRgb colour);

// A thin divider between rows of a card.
void addDivider(QVBoxLayout* card);

// A tappable row: a 38 × 38 tile with `icon`, the title above the subtitle and a chevron at the
// reading end. A click, Space or Enter runs `onTap`.
QAbstractButton* addArrowRow(QVBoxLayout* card, const QString& name, QRgb background, QRgb iconColour,
                             char32_t icon, const QString& title, const QString& subtitle,
                             std::function<void()> onTap);

// A row that is not tappable: a tinted icon tile, the title above the subtitle.
void addInfoRow(QVBoxLayout* card, char32_t icon, QRgb colour, const QString& title, const QString& subtitle);

// A tinted box with an information icon and `text` in `ink`.
QWidget* addNotice(QVBoxLayout* card, const QString& name, QRgb tint, QRgb ink, const QString& text);

} // namespace SettingsInfoParts
