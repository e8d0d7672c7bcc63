#pragma once

#include <array>

#include <QRgb>

// The application's colours, each value written once. Feature themes name their colours by a role
// of the light or dark set, or by one of the hues below; nothing else holds a colour literal.
namespace ThemePalette {

// A colour at another opacity (0-255): the hue stays in this table, the opacity is the caller's.
constexpr QRgb withAlpha(QRgb rgb, int alpha) {
    return qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), alpha);
}

// Every distinct colour, by family. Numbered names follow the usual 50-900 lightness scale; a
// shade that sits between two steps has a name of its own, so that no screen changes its look.
namespace Hue {

// Neutrals.
inline constexpr QRgb white = 0xFFFFFFFF;
inline constexpr QRgb black = 0xFF000000;
inline constexpr QRgb slate50 = 0xFFF8FAFC;
inline constexpr QRgb slate100 = 0xFFF1F5F9;
inline constexpr QRgb slate200 = 0xFFE2E8F0;
inline constexpr QRgb slate300 = 0xFFCBD5E1;
inline constexpr QRgb slate400 = 0xFF94A3B8;
inline constexpr QRgb slate500 = 0xFF64748B;
inline constexpr QRgb slate600 = 0xFF475569;
inline constexpr QRgb slate700 = 0xFF334155;
inline constexpr QRgb slate800 = 0xFF1E293B;
inline constexpr QRgb slate900 = 0xFF0F172A;
inline constexpr QRgb gray100 = 0xFFF3F4F6;
inline constexpr QRgb gray200 = 0xFFE5E7EB;
inline constexpr QRgb gray400 = 0xFF9CA3AF;
inline constexpr QRgb gray500 = 0xFF6B7280;
inline constexpr QRgb gray900 = 0xFF111827;
inline constexpr QRgb snackGrey = 0xFF323232;

// Light grounds and lines, each a shade of its own.
inline constexpr QRgb mist = 0xFFF4F7F6;
inline constexpr QRgb cloud = 0xFFF3F5F8;
inline constexpr QRgb cloudBlue = 0xFFF3F5F9;
inline constexpr QRgb frost = 0xFFF5F7FB;
inline constexpr QRgb haze = 0xFFF4F6FA;
inline constexpr QRgb fieldGrey = 0xFFF6F7F9;
inline constexpr QRgb lineGrey = 0xFFEEF0F3;
inline constexpr QRgb lineBlue = 0xFFEEF1F5;
inline constexpr QRgb lineSoft = 0xFFE8ECF2;
inline constexpr QRgb lineCool = 0xFFE8EDF3;

// Teal.
inline constexpr QRgb teal100 = 0xFFCCFBF1;
inline constexpr QRgb teal300 = 0xFF5EEAD4;
inline constexpr QRgb teal400 = 0xFF2DD4BF;
inline constexpr QRgb teal500 = 0xFF14B8A6;
inline constexpr QRgb teal600 = 0xFF0D9488;
inline constexpr QRgb teal700 = 0xFF0F766E;
inline constexpr QRgb teal800 = 0xFF115E59;
inline constexpr QRgb teal900 = 0xFF134E4A;
inline constexpr QRgb tealDeep = 0xFF0A7A6F;
inline constexpr QRgb tealReport = 0xFF0E7C73;
inline constexpr QRgb tealMint = 0xFFE6F4F1;
inline constexpr QRgb tealTint = 0xFFE6F6F4;
inline constexpr QRgb tealWash = 0xFFECFDF9;
inline constexpr QRgb tealPale = 0xFF9CD3CE;

// Greens.
inline constexpr QRgb green400 = 0xFF4ADE80;
inline constexpr QRgb emerald100 = 0xFFD1FAE5;
inline constexpr QRgb emerald300 = 0xFF6EE7B7;
inline constexpr QRgb emerald400 = 0xFF34D399;
inline constexpr QRgb emerald500 = 0xFF10B981;
inline constexpr QRgb emerald600 = 0xFF059669;
inline constexpr QRgb green600 = 0xFF16A34A;
inline constexpr QRgb emerald700 = 0xFF047857;
inline constexpr QRgb emerald800 = 0xFF065F46;
inline constexpr QRgb forest = 0xFF1A7A4A;

// Reds and roses.
inline constexpr QRgb red100 = 0xFFFEE2E2;
inline constexpr QRgb red200 = 0xFFFECACA;
inline constexpr QRgb red300 = 0xFFFCA5A5;
inline constexpr QRgb red400 = 0xFFF87171;
inline constexpr QRgb red500 = 0xFFEF4444;
inline constexpr QRgb red600 = 0xFFDC2626;
inline constexpr QRgb red700 = 0xFFB91C1C;
inline constexpr QRgb red800 = 0xFF991B1B;
inline constexpr QRgb materialRed = 0xFFD32F2F;
inline constexpr QRgb brick = 0xFFC0392B;
inline constexpr QRgb rose100 = 0xFFFFE4E6;
inline constexpr QRgb rose400 = 0xFFFB7185;
inline constexpr QRgb rose500 = 0xFFF43F5E;
inline constexpr QRgb rose600 = 0xFFE11D48;

// Ambers, oranges, golds.
inline constexpr QRgb amber100 = 0xFFFEF3C7;
inline constexpr QRgb amber400 = 0xFFFBBF24;
inline constexpr QRgb amber500 = 0xFFF59E0B;
inline constexpr QRgb amber600 = 0xFFD97706;
inline constexpr QRgb amber700 = 0xFFB45309;
inline constexpr QRgb amber800 = 0xFF92400E;
inline constexpr QRgb ochre = 0xFFA05C00;
inline constexpr QRgb orange600 = 0xFFEA580C;
inline constexpr QRgb rust = 0xFFC05000;
inline constexpr QRgb yellow400 = 0xFFFACC15;
inline constexpr QRgb yellow500 = 0xFFEAB308;

// Blues, indigos, violets.
inline constexpr QRgb sky500 = 0xFF0EA5E9;
inline constexpr QRgb cobalt = 0xFF1558A8;
inline constexpr QRgb googleBlue = 0xFF8AB4F8;
inline constexpr QRgb indigo50 = 0xFFEEF2FF;
inline constexpr QRgb indigo300 = 0xFFA5B4FC;
inline constexpr QRgb indigo400 = 0xFF818CF8;
inline constexpr QRgb indigo500 = 0xFF6366F1;
inline constexpr QRgb indigo700 = 0xFF4338CA;
inline constexpr QRgb iris = 0xFF5146A8;
inline constexpr QRgb violet100 = 0xFFEDE9FE;
inline constexpr QRgb violet500 = 0xFF8B5CF6;
inline constexpr QRgb plum = 0xFF885199;

// Medals of the reports' best sellers.
inline constexpr QRgb medalGold = 0xFFFDF0C2;
inline constexpr QRgb medalSilver = 0xFFE9EDF2;
inline constexpr QRgb medalBronze = 0xFFF6DEC8;

// Navies and the shop's dark surfaces.
inline constexpr QRgb navy = 0xFF0B1F3A;
inline constexpr QRgb midnight = 0xFF0D1B2A;
inline constexpr QRgb harbour = 0xFF12364A;
inline constexpr QRgb gateNight = 0xFF0B1A1E;
inline constexpr QRgb night = 0xFF0B1120;
inline constexpr QRgb nightSurface = 0xFF131B2E;
inline constexpr QRgb nightRaised = 0xFF19233A;
inline constexpr QRgb nightLine = 0xFF232E48;
inline constexpr QRgb nightGreen = 0xFF10352C;
inline constexpr QRgb nightAmber = 0xFF3B2E0F;
inline constexpr QRgb nightRose = 0xFF3B1420;

// The sign-in screens' gold and forest greens.
inline constexpr QRgb gold = 0xFFD4A843;
inline constexpr QRgb goldLight = 0xFFE8C56A;
inline constexpr QRgb goldDeep = 0xFFB88A2A;
inline constexpr QRgb onGold = 0xFF1A1405;
inline constexpr QRgb pine = 0xFF1A6B55;
inline constexpr QRgb pineGlow = 0xFF239B7C;
inline constexpr QRgb pineNight = 0xFF061411;
inline constexpr QRgb pineDusk = 0xFF07241E;
inline constexpr QRgb pineGlowInner = 0xFF123F35;
inline constexpr QRgb pineGlowOuter = 0xFF051713;
// The savings goals' teal and their bars' track.
inline constexpr QRgb spruce = 0xFF2F5D55;
inline constexpr QRgb goalTrack = 0xFFEEF2F6;
inline constexpr QRgb pinePanel = 0xFF0D1D19;
inline constexpr QRgb pineCard = 0xFF0F241F;
inline constexpr QRgb pineCardLine = 0xFF1E3A33;
inline constexpr QRgb pineField = 0xFF0A1815;
inline constexpr QRgb pineFieldLine = 0xFF25423B;
inline constexpr QRgb parchment = 0xFFF5F3EC;
inline constexpr QRgb sage = 0xFF9FB3AD;
inline constexpr QRgb sageMuted = 0xFF6B837C;

// Every hue above, so that a test can keep them distinct.
inline constexpr std::array all{
    white,       black,         slate50,       slate100,      slate200,   slate300,   slate400,
    slate500,    slate600,      slate700,      slate800,      slate900,   gray100,    gray200,
    gray400,     gray500,       gray900,       snackGrey,     mist,       cloud,      cloudBlue,
    frost,       haze,          fieldGrey,     lineGrey,      lineBlue,   lineSoft,   lineCool,
    teal100,     teal300,       teal400,       teal500,       teal600,    teal700,    teal800,
    teal900,     tealDeep,      tealReport,    tealMint,      tealTint,   tealPale,   green400,
    emerald100,  emerald300,    emerald400,    emerald500,    emerald600, emerald700, forest,
    red100,      red200,        red300,        red400,        red500,     red600,     red700,
    materialRed, brick,         rose100,       rose400,       rose500,    rose600,    amber100,
    amber400,    amber500,      amber600,      amber700,      amber800,   ochre,      orange600,
    rust,        yellow400,     yellow500,     sky500,        cobalt,     googleBlue, indigo50,
    indigo300,   indigo400,     indigo500,     indigo700,     iris,       violet100,  violet500,
    plum,        medalGold,     medalSilver,   medalBronze,   navy,       midnight,   harbour,
    gateNight,   night,         nightSurface,  nightRaised,   nightLine,  nightGreen, nightAmber,
    nightRose,   gold,          goldLight,     goldDeep,      onGold,     pine,       pineGlow,
    pineNight,   pineDusk,      pineGlowInner, pineGlowOuter, pinePanel,  pineCard,   pineCardLine,
    pineField,   pineFieldLine, parchment,     sage,          sageMuted,  tealWash,   emerald800,
    red800};

} // namespace Hue

// The semantic roles, one value per role in each set. The shop follows the light or the dark set;
// screens without a dark look read the light set.
struct Roles {
    bool isDark = false;

    QRgb background = 0;   // screen background
    QRgb surface = 0;      // cards, panels, bars
    QRgb surfaceAlt = 0;   // hover fills and small chips on a surface
    QRgb border = 0;       // outlines and the tracks of rings
    QRgb ink = 0;          // main text
    QRgb inkSecondary = 0; // secondary text, idle icons
    QRgb inkMuted = 0;     // tertiary text
    QRgb primary = 0;      // teal: buttons, spinners, marks
    QRgb primaryDark = 0;  // a deeper teal for pressed and strong marks
    QRgb accent = 0;       // indigo: the second accent
    QRgb accentStrong = 0;
    QRgb success = 0;
    QRgb successSoft = 0; // behind success marks
    QRgb warning = 0;
    QRgb warningSoft = 0;
    QRgb danger = 0;
    QRgb dangerSoft = 0;
    QRgb gold = 0; // ranks 1 to 3
    QRgb silver = 0;
    QRgb bronze = 0;
};

// Every colour role of Roles, for code that walks the set.
inline constexpr std::array roles{
    &Roles::background,   &Roles::surface,    &Roles::surfaceAlt,  &Roles::border,      &Roles::ink,
    &Roles::inkSecondary, &Roles::inkMuted,   &Roles::primary,     &Roles::primaryDark, &Roles::accent,
    &Roles::accentStrong, &Roles::success,    &Roles::successSoft, &Roles::warning,     &Roles::warningSoft,
    &Roles::danger,       &Roles::dangerSoft, &Roles::gold,        &Roles::silver,      &Roles::bronze,
};

inline constexpr Roles light{
    .isDark = false,
    .background = Hue::cloudBlue,
    .surface = Hue::white,
    .surfaceAlt = Hue::slate50,
    .border = Hue::lineCool,
    .ink = Hue::slate900,
    .inkSecondary = Hue::slate500,
    .inkMuted = Hue::slate400,
    .primary = Hue::teal600,
    .primaryDark = Hue::tealDeep,
    .accent = Hue::indigo500,
    .accentStrong = Hue::indigo700,
    .success = Hue::emerald500,
    .successSoft = Hue::emerald100,
    .warning = Hue::amber500,
    .warningSoft = Hue::amber100,
    .danger = Hue::rose500,
    .dangerSoft = Hue::rose100,
    .gold = Hue::yellow500,
    .silver = Hue::slate500,
    .bronze = Hue::amber700,
};

inline constexpr Roles dark{
    .isDark = true,
    .background = Hue::night,
    .surface = Hue::nightSurface,
    .surfaceAlt = Hue::nightRaised,
    .border = Hue::nightLine,
    .ink = Hue::slate100,
    .inkSecondary = Hue::slate400,
    .inkMuted = Hue::slate500,
    .primary = Hue::teal500,
    .primaryDark = Hue::teal600,
    .accent = Hue::indigo400,
    .accentStrong = Hue::indigo300,
    .success = Hue::emerald400,
    .successSoft = Hue::nightGreen,
    .warning = Hue::amber400,
    .warningSoft = Hue::nightAmber,
    .danger = Hue::rose400,
    .dangerSoft = Hue::nightRose,
    .gold = Hue::yellow400,
    .silver = Hue::slate400,
    .bronze = Hue::amber600,
};

} // namespace ThemePalette
