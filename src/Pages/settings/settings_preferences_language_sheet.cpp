/*
 * Builds one button per language code offered by PreferencesSettings and reports the code of the
 * one clicked. A static table maps a code to two text keys, which languageName() and nativeName()
 * resolve through LangService, falling back to the code itself. The rows are built once in the
 * constructor, so their texts and the mark stay as they were when the sheet opened. The sheet
 * saves nothing; chosen() hands the code to its owner.
 */
#include "Pages/settings/settings_preferences_language_sheet.h"

#include "Pages/settings/settings_preferences_theme.h"
#include "platform/ui/icon_font.h"
#include "services/lang_service.h"
#include "services/settings/preferences_settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = PreferencesTheme;

namespace {

// QColor::name() writes "#rrggbb" and drops the alpha, so 0x80112233 becomes "#112233".
QString hex(QRgb rgb) {
    return QColor::fromRgba(rgb).name();
}

} // namespace

namespace {

// Each shipped language's name in the shown language and in its own script.
struct LanguageKeys {
    // The views own no characters; they may be kept because they point at string literals, which
    // live as long as the program.
    QStringView code;
    QStringView name;
    QStringView native;
};
// Holds keys rather than texts, so each lookup reads the language shown at that moment. A code
// offered by PreferencesSettings but absent here gets a row showing the bare code.
constexpr LanguageKeys kLanguageKeys[] = {
    {u"en", u"pref_lang_english", u"pref_lang_native_en"},
    {u"sw", u"pref_lang_swahili", u"pref_lang_native_sw"},
    {u"fr", u"pref_lang_french", u"pref_lang_native_fr"},
    {u"ar", u"pref_lang_arabic", u"pref_lang_native_ar"},
    {u"hi", u"pref_lang_hindi", u"pref_lang_native_hi"},
    {u"pt", u"pref_lang_portuguese", u"pref_lang_native_pt"},
    {u"es", u"pref_lang_spanish", u"pref_lang_native_es"},
};

// The match is exact and case-sensitive: "EN" finds nothing and gives null, which both callers
// must check. A found pointer refers to the static table and stays valid.
const LanguageKeys* keysOf(const QString& code) {
    for (const LanguageKeys& keys : kLanguageKeys)
        if (keys.code == code)
            return &keys;
    return nullptr;
}

} // namespace

QString SettingsPreferencesLanguageSheet::languageName(const QString& code) {
    const LanguageKeys* keys = keysOf(code);
    return keys ? LangService::t(keys->name.toString()) : code;
}

QString SettingsPreferencesLanguageSheet::nativeName(const QString& code) {
    const LanguageKeys* keys = keysOf(code);
    return keys ? LangService::t(keys->native.toString()) : code;
}

QString SettingsPreferencesLanguageSheet::badge(const QString& code) {
    return code.toUpper().left(2);
}

SettingsPreferencesLanguageSheet::SettingsPreferencesLanguageSheet(const QString& current, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"prefLanguageSheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 20);
    column->setSpacing(4);
    auto* title = new QLabel(LangService::t(u"pref_select_language_title"_s), this);
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(
        u"color: %1; font-size: 17px; font-weight: 700; padding: 4px 4px 10px 4px;"_s.arg(hex(T::ink)));
    column->addWidget(title);

    for (const QString& code : PreferencesSettings::languageCodes()) {
        // If no offered code equals `current`, no row is marked.
        const bool selected = code == current;
        auto* row = new QPushButton(this);
        row->setObjectName(u"prefLang_"_s + code);
        // A reader finds a language by its own name, whatever language is shown; the shown
        // language's name follows when it differs.
        const QString own = nativeName(code);
        const QString local = languageName(code);
        row->setAccessibleName(own == local ? own : own + u", "_s + local);
        // The checked state tells assistive tools which language is current. It has no style rule
        // of its own; the visible mark comes from the label colours and the tick.
        row->setCheckable(true);
        row->setChecked(selected);
        // A push button sizes itself from its own text and icon, both unset here, and not from the
        // layout inside it, so the height must be given.
        row->setMinimumHeight(52);
        row->setStyleSheet(u"QPushButton { border: none; border-radius: 12px; background: transparent; }"
                           " QPushButton:hover, QPushButton:focus { background: %1; }"_s.arg(hex(T::row)));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 6, 8, 6);
        line->setSpacing(12);
        auto* mark = new QLabel(badge(code), row);
        mark->setAlignment(Qt::AlignCenter);
        mark->setFixedSize(T::badgeSide, T::badgeSide);
        // Half the side as radius makes the square label a circle: a side of 40 would give 20. The
        // first arg() fills %1, the second fills %2 and %3 together.
        mark->setStyleSheet(
            u"border-radius: %1px; font-weight: 700; font-size: 12px; color: %2; background: %3;"_s
                .arg(T::badgeSide / 2)
                .arg(selected ? u"white"_s : hex(T::ink), selected ? hex(T::teal) : hex(T::badge)));
        line->addWidget(mark);
        auto* names = new QVBoxLayout;
        names->setContentsMargins(0, 0, 0, 0);
        names->setSpacing(0);
        auto* name = new QLabel(own, row);
        name->setObjectName(u"prefLangName"_s);
        name->setTextFormat(Qt::PlainText);
        name->setStyleSheet(
            u"color: %1; font-size: 15px; font-weight: %2;"_s.arg(selected ? hex(T::teal) : hex(T::ink))
                .arg(selected ? 700 : 500));
        names->addWidget(name);
        // When both names are equal, as for the language now shown, one line is enough.
        if (local != own) {
            auto* second = new QLabel(local, row);
            second->setObjectName(u"prefLangLocalName"_s);
            second->setTextFormat(Qt::PlainText);
            second->setStyleSheet(u"color: %1; font-size: 12px;"_s.arg(hex(T::muted)));
            names->addWidget(second);
        }
        line->addLayout(names, 1);
        if (selected) {
            auto* tick = new QLabel(IconFont::glyph(T::Icon::check), row);
            tick->setObjectName(u"prefLangCurrent"_s);
            tick->setFont(IconFont::font(18));
            tick->setStyleSheet(u"color: %1;"_s.arg(hex(T::teal)));
            line->addWidget(tick);
        }
        // Mouse events must reach the button under the labels. This runs after the last label is
        // created, since findChildren() sees only those that already exist.
        for (QLabel* label : row->findChildren<QLabel*>())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The code is captured by value, because the loop's reference is gone by the time of a
        // click.
        connect(row, &QPushButton::clicked, this, [this, code] { emit chosen(code); });
        column->addWidget(row);
    }
}
