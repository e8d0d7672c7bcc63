/*
 * Holds the policy's text as a list of titled sections and pours it into the shared legal layout.
 * The contacts come from the installation or from the caller, are woven into the text while the
 * page is constructed and are not kept, so a later change to them needs a new page. The
 * constructor works from top to bottom: it names the page, builds the shell, then adds the notice,
 * the numbered sections and the closing block to one card column.
 */
#include "Pages/settings/privacy_policy_page.h"

#include "Pages/settings/legal_document_parts.h"
#include "Pages/settings/settings_info_parts.h"
#include "platform/ui/theme_palette.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace Hue = ThemePalette::Hue;

namespace {

// One heading with the paragraphs under it. The title carries no number, since the constructor
// adds it from the section's place in the list.
struct Section {
    QString title;
    // Each string becomes a label of its own, so a new paragraph is a new list element and not a
    // line break inside the text.
    QStringList paragraphs;
};

// The order of this list is both the order and the numbering on the page, so inserting a section
// renumbers those after it with no change to their titles. Adjacent literals join into one string:
// each piece has to keep its trailing space, and a comma between two pieces would start a new
// paragraph. The _s on the last piece turns the whole joined literal into a QString.
QList<Section> sections(const InstallationContacts& contacts) {
    // References are enough here, as the concatenations below copy the characters into new strings
    // before the function returns.
    const QString& mail = contacts.privacyEmail;
    const QString& web = contacts.website;
    // A paragraph that names a contact is a sum of strings but still one list element. In "Your
    // Rights" the text before the address, the address and the text after it make one paragraph,
    // so that section has two paragraphs; "Contact Us" joins both contacts into a single one.
    return {
        {u"Introduction"_s,
         {u"Quenvar Tallyrow helps you keep income, expense and sales records, and offers AI-powered "
          u"insights, "
          "in-app chat, learning content, charts and reports. It is developed and operated by Quenvar, a "
          "company "
          "registered under the laws of Tanzania. This policy explains what we collect, how we keep it and "
          "what "
          "you can ask of us."_s,
          u"By using the application you accept this policy. If you do not agree, please stop using the "
          "application; you may ask us to delete your account."_s}},
        {u"Information We Collect"_s,
         {u"When you register we collect your name and e-mail address, and a phone number for local users. "
          u"We do "
          "not ask for national or government identity documents unless you give them voluntarily."_s,
          u"We keep the financial data you enter by hand. The application does not connect to your bank, "
          u"cards "
          "or payment accounts and makes no transactions for you."_s,
          u"We keep your in-app preferences (currency, language, date format, notifications, appearance) and "
          "anonymous, aggregated usage data. We do not collect your location, contacts, camera or microphone."_s}},
        {u"How We Store Your Data"_s,
         {u"Your data is stored with Supabase, protected by TLS in transit and AES-256 at rest. Passwords "
          u"are "
          "kept only as non-reversible hashes."_s,
          u"We keep your data while your account is active and delete it within 30 days of a deletion "
          u"request, "
          "unless the law requires us to keep records. Anonymised data may be retained."_s}},
        {u"How We Use Your Information"_s,
         {u"We use your information only to provide, maintain and improve the service: creating and "
          "authenticating your account, showing your data, and sending transactional e-mails such as address "
          "verification and password reset."_s,
          u"Your preferences personalise the application, and AI insights are shown only to you."_s,
          u"We show no advertising, build no advertising profiles and never sell your data. Any marketing we "
          "send is about the product itself."_s}},
        {u"Data Ownership"_s,
         {u"You own every record you enter. Quenvar only keeps it as a custodian and claims no right over it."_s,
          u"Your data is never sold or transferred for commercial purposes and never used to train "
          "machine-learning models."_s}},
        {u"Sharing Your Information"_s,
         {u"We do not hand your data to outside parties, except our infrastructure provider under a "
          "data-processing agreement."_s,
          u"Supabase provides database storage, authentication and real-time synchronisation on our behalf, "
          u"with "
          "row-level security so that only your account reaches your records."_s,
          u"We disclose data only when the law, a court or an authority in Tanzania or elsewhere requires "
          u"it. "
          "On an acquisition or merger you will be told first and may delete your account."_s}},
        {u"No Advertising & No Data Selling"_s,
         {u"The application has no advertisements, advertising networks, advertising kits or tracking by "
          "advertisers."_s,
          u"We never sell your personal data to anyone."_s}},
        {u"Data Security"_s,
         {u"We protect your data with TLS, AES-256, password hashing, row-level security and authenticated "
          "interfaces. The PIN lock and biometric settings stay on your device and are never sent."_s,
          u"No system is completely secure: please use a strong password and your device's screen lock."_s}},
        {u"Your Rights"_s,
         {u"You may access your data (most of it is visible in the application), correct it on the account "
          "settings page, and ask for its deletion at "_s +
              mail + u"; we delete it within 30 days."_s,
          u"You may ask for an export of your data, withdraw consent for optional features in the "
          u"notification "
          "settings, and use further rights under laws such as the EU's GDPR or India's Digital Personal "
          "Data "
          "Protection Act. Questions go to "_s +
              mail + u"."_s}},
        {u"Children's Privacy"_s,
         {u"The application is not meant for children under 13. A parent or guardian who finds a child's "
          u"account "
          "can write to "_s +
          mail + u"; we then delete the data and close the account."_s}},
        {u"Changes to This Policy"_s,
         {u"When this policy changes we revise the effective date at the top. Significant changes are "
          u"announced "
          "in advance in the application and, where suitable, by e-mail. Continued use means you accept the "
          "changes."_s}},
        {u"Contact Us"_s,
         {u"Our privacy team is reached by e-mail at "_s + mail + u" and through "_s + web +
          u". We answer within five business days."_s}},
    };
}

} // namespace

// Delegates so that both constructors build the same page. The loaded contacts need to last only
// until the other constructor ends, because just the text made from them stays.
PrivacyPolicyPage::PrivacyPolicyPage(QWidget* parent)
    : PrivacyPolicyPage(InstallationContacts::load(), parent) {}

PrivacyPolicyPage::PrivacyPolicyPage(const InstallationContacts& contacts, QWidget* parent)
    : QWidget(parent) {
    // Set before build(), which reads the name for the page's style sheet; a name given afterwards
    // would leave the background rule with nothing to match.
    setObjectName(u"privacyPolicyPage"_s);
    // The policy is a legal text in fixed English, its back arrow's name included.
    QVBoxLayout* card = LegalDocumentParts::build(this, {.title = u"Privacy Policy"_s,
                                                         .icon = SettingsInfoParts::Icon::shield,
                                                         .subtitle = u"Your privacy matters to us"_s,
                                                         .dateLine = u"Last updated: April 2026"_s,
                                                         .backName = u"privacyBack"_s,
                                                         .backAccessibleName = u"Back"_s});
    // Added first so that it stands above the sections. Its effective date and the header's date
    // line are separate literals, so a revision of the policy has to change both.
    LegalDocumentParts::addNotice(
        card, Hue::tealWash, Hue::teal700,
        u"Effective date: April 2026. Please read this policy carefully before using "
        "Quenvar Tallyrow."_s);
    // sections() builds a new list on each call, so the result is kept for the loop's size checks
    // and element reads.
    const QList<Section> all = sections(contacts);
    for (qsizetype i = 0; i < all.size(); ++i) {
        // The index counts from zero and the headings from one: i = 0 gives "1. Introduction" and
        // i = 11 gives "12. Contact Us". QString::number() writes plain digits whatever the
        // locale, in keeping with the fixed English text.
        LegalDocumentParts::addHeading(card, QString::number(i + 1) + u". "_s + all[i].title);
        for (const QString& paragraph : all[i].paragraphs)
            LegalDocumentParts::addParagraph(card, paragraph);
        // Rules go between sections only: the twelve sections get eleven, after indices 0 to 10.
        // The last has none, and the closing block draws its own rule further down.
        if (i + 1 < all.size())
            LegalDocumentParts::addRule(card);
    }
    // Has to come after the loop, since the column only grows at its end. The first string is set
    // as an ordinary paragraph, the second in the small text under the rule.
    LegalDocumentParts::addClosing(
        card, u"Quenvar, Tanzania."_s,
        u"This policy applies to Quenvar Tallyrow and the services Quenvar runs for it."_s);
}
