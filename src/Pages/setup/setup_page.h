#pragma once

#include "services/currency_service.h"
#include "services/user_preferences.h"

#include <optional>

#include <QList>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class CompletionBar;
class LanguageTile;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class SetupCard;
class SetupPicker;
class SetupSelector;
class SetupTween;
class SummaryCard;

// The first-run setup: the user picks the application language, the money currency, the country and
// a name for the personal workspace; "Get Started" stores the first three in the user's preferences
// with setup marked complete and hands the user back to the session gate. All texts are fixed
// English; the chosen language takes effect when the gate resolves the user again.
//
// The workspace name is asked for and shown in the summary but, as the product keeps it, not stored.
class SetupPage : public QWidget {
    Q_OBJECT

public:
    explicit SetupPage(QWidget* parent = nullptr);
    ~SetupPage() override;

    // The current answers, as the page holds them.
    QString selectedLanguage() const { return m_selectedLang; }
    std::optional<CurrencyInfo> selectedCurrency() const { return m_selectedCurrency; }
    QString selectedCountry() const { return m_selectedCountry; }
    QString workspaceName() const { return m_workspaceName; }
    bool canSubmit() const;
    bool isSaving() const { return m_saving; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildBody();
    QWidget* sectionLabel(const QString& number, char32_t icon, const QString& title,
                          const QString& subtitle);
    QWidget* buildLanguageGrid();
    QWidget* buildCurrencyCard();
    QWidget* buildCountryCard();
    QWidget* buildWorkspaceCard();

    QCoro::Task<void> loadCurrencies();
    void onCurrencySearch(const QString& text);
    void onCountrySearch(const QString& text);
    void selectLanguage(const QString& code);
    void toggleCurrencyPicker();
    void toggleCountryPicker();
    void chooseCurrency(const QString& code);
    void chooseCountry(const QString& name);
    void submit();
    QCoro::Task<void> save(UserPreferences prefs);
    void snack();

    // Bring every view in line with the answers.
    void refresh();
    void showCurrencies();
    void showCountries();
    void applyEntrance(double progress);

    // State
    bool m_loadingCurrencies = true;
    QList<CurrencyInfo> m_currencies;
    std::optional<CurrencyInfo> m_selectedCurrency;
    QString m_selectedCountry;
    QStringList m_countries;
    QString m_workspaceName;
    QString m_selectedLang;
    bool m_saving = false;
    bool m_currencyOpen = false;
    bool m_countryOpen = false;
    bool m_entered = false;

    // Views
    QHBoxLayout* m_headerRow = nullptr;
    CompletionBar* m_completion = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyColumn = nullptr;
    QList<LanguageTile*> m_tiles;
    SetupCard* m_currencyCard = nullptr;
    SetupSelector* m_currencySelector = nullptr;
    SetupPicker* m_currencyPicker = nullptr;
    SetupCard* m_countryCard = nullptr;
    SetupSelector* m_countrySelector = nullptr;
    SetupPicker* m_countryPicker = nullptr;
    SetupCard* m_workspaceCard = nullptr;
    QLabel* m_workspaceIcon = nullptr;
    QLineEdit* m_workspaceField = nullptr;
    SummaryCard* m_summary = nullptr;
    SetupTween* m_entrance = nullptr;
};
