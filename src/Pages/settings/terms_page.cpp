/*
 * Builds the terms of use once, inside the constructor. It first gathers the values for the
 * placeholders, then walks TermsText::sections() and adds each heading with its filled paragraphs
 * to a single card, and finishes with the closing lines. `values` has to be complete before the
 * first TermsText::text() call, since the text is filled at that moment.
 */
#include "Pages/settings/terms_page.h"

#include "Pages/settings/legal_document_parts.h"
#include "Pages/settings/settings_info_parts.h"
#include "Pages/settings/terms_text.h"
#include "platform/ui/theme_palette.h"
#include "services/lang_service.h"

#include <QDate>
#include <QLocale>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace Hue = ThemePalette::Hue;

TermsPage::TermsPage(QWidget* parent)
    : TermsPage(InstallationContacts::load(), systemClock(), parent) {}

TermsPage::TermsPage(const InstallationContacts& contacts, Clock& clock, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"TermsPage"_s);
    // `app` and `company` keep the defaults of the struct; the other fields are set below.
    TermsText::Values values;
    values.email = contacts.legalEmail;
    values.website = contacts.website;
    // The country's name in the shown language ("India" in English).
    values.jurisdiction = LangService::t(u"terms_jurisdiction"_s);
    const QLocale shown = LangService::locale();
    // QString::number() writes no group separator, so the year cannot turn into "2,026" before its
    // digits are converted.
    values.year = LangService::withDigitsOf(QString::number(clock.now().date().year()), shown);
    // The version's date, with the month's name and the digits of the shown language.
    values.date = shown.toString(QDate(2026, 4, 1), u"MMMM yyyy"_s);
    QVBoxLayout* card = LegalDocumentParts::build(
        this, {.title = LangService::t(u"terms_appbar_title"_s),
               .icon = SettingsInfoParts::Icon::document,
               .subtitle = LangService::t(u"terms_header_subtitle"_s),
               .dateLine = LangService::t(u"terms_last_updated_label"_s) + u": "_s + values.date,
               .backName = u"termsBack"_s,
               .backAccessibleName = LangService::t(u"info_pages_back"_s)});
    LegalDocumentParts::addNotice(card, Hue::indigo50, Hue::cobalt,
                                  TermsText::text(u"terms_effective_date_notice"_s, values));
    const QList<TermsText::Section>& sections = TermsText::sections();
    for (qsizetype i = 0; i < sections.size(); ++i) {
        // Headings are translated but not filled, as no heading key is listed for a placeholder.
        LegalDocumentParts::addHeading(card, LangService::t(sections[i].heading));
        for (const QString& paragraph : sections[i].paragraphs)
            LegalDocumentParts::addParagraph(card, TermsText::text(paragraph, values));
        // Rules stand only between sections: thirteen sections get twelve, with none before the
        // closing lines.
        if (i + 1 < sections.size())
            LegalDocumentParts::addRule(card);
    }
    LegalDocumentParts::addClosing(card, TermsText::text(u"terms_closing_line"_s, values),
                                   TermsText::text(u"terms_copyright"_s, values));
}
