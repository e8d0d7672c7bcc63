#include "Pages/settings/privacy_policy_page.h"

#include "platform/ui/navigator.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

struct Section {
    QString title;
    QStringList paragraphs;
};

QList<Section> sections() {
    const QString mail = PrivacyPolicyPage::kPrivacyEmail;
    const QString web = PrivacyPolicyPage::kWebsite;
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

QLabel* label(const QString& text, const QString& style, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setStyleSheet(style);
    return l;
}

QFrame* rule(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: #E2E8F0;"_s);
    return line;
}

} // namespace

PrivacyPolicyPage::PrivacyPolicyPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"privacyPolicyPage"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"QWidget#privacyPolicyPage { background: #F1F5F9; }"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(u"privacyHeader"_s);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(u"QWidget#privacyHeader { background: #0F172A; }"_s);
    auto* band = new QVBoxLayout(header);
    band->setContentsMargins(16, 12, 16, 16);
    auto* top = new QHBoxLayout;
    QToolButton* back = Navigator::createBackButton(this);
    back->setParent(header);
    back->setObjectName(u"privacyBack"_s);
    back->setAccessibleName(u"Back"_s);
    top->addWidget(back);
    top->addWidget(label(u"Privacy Policy"_s, u"color: white; font-size: 22px; font-weight: 800;"_s, header),
                   1);
    band->addLayout(top);
    auto* sub = new QHBoxLayout;
    sub->addWidget(
        label(u"\U0001F6E1"_s,
              u"color: white; font-size: 20px; background: rgba(255,255,255,0.15); border-radius: 10px;"
              " padding: 8px;"_s,
              header));
    auto* lines = new QVBoxLayout;
    lines->addWidget(label(u"Your privacy matters to us"_s,
                           u"color: white; font-weight: 700; font-size: 14px;"_s, header));
    lines->addWidget(
        label(u"Last updated: April 2026"_s, u"color: rgba(255,255,255,0.7); font-size: 12px;"_s, header));
    sub->addLayout(lines, 1);
    band->addLayout(sub);
    layout->addWidget(header);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* outer = new QVBoxLayout(body);
    outer->setContentsMargins(16, 16, 16, 16);
    auto* card = new QWidget(body);
    card->setObjectName(u"privacyCard"_s);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(u"QWidget#privacyCard { background: white; border-radius: 16px; }"_s);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(10);
    column->addWidget(
        label(u"\u2139 Effective date: April 2026. Please read this policy carefully before using "
              "Quenvar Tallyrow."_s,
              u"background: #ECFDF5; color: #0F766E; border-radius: 10px; padding: 12px;"_s, card));
    const QList<Section> all = sections();
    for (qsizetype i = 0; i < all.size(); ++i) {
        column->addWidget(label(QString::number(i + 1) + u". "_s + all[i].title,
                                u"color: #0F172A; font-size: 16px; font-weight: 800;"_s, card));
        for (const QString& paragraph : all[i].paragraphs)
            column->addWidget(label(paragraph, u"color: #475569; font-size: 13px;"_s, card));
        if (i + 1 < all.size())
            column->addWidget(rule(card));
    }
    column->addWidget(label(u"Quenvar, Tanzania."_s, u"color: #475569; font-size: 13px;"_s, card));
    column->addWidget(rule(card));
    column->addWidget(
        label(u"This policy applies to Quenvar Tallyrow and the services Quenvar runs for it."_s,
              u"color: #94A3B8; font-size: 11px;"_s, card));
    outer->addWidget(card);
    outer->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
}
