#pragma once

#include "platform/ui/bottom_sheet.h"
#include "platform/ui/load_generation.h"
#include "services/auth_services.h"
#include "services/currency_service.h"

#include <optional>

#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>
class DevicePreferences;
class QButtonGroup;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

// Preferences: pushed on the page stack without arguments. The currency and the language are the
// account's (kept in the user's row and taken up by every open screen at once); the date pattern
// and the number style are kept on this device and read by this page only.
class SettingsPreferencesPage : public QWidget {
    Q_OBJECT

public:
    // On the process-wide client and the application's preferences file.
    explicit SettingsPreferencesPage(QWidget* parent = nullptr);
    // On `auth`'s client and `preferences` (none: the load fails and says so).
    SettingsPreferencesPage(Auth_Services auth, DevicePreferences* preferences, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    // The sheet open now, if any.
    BottomSheet* openSheet() const { return m_sheet; }
    const std::optional<CurrencyInfo>& currency() const { return m_currency; }
    QString language() const { return m_lang; }
    QString dateFormat() const { return m_dateFormat; }
    QString numberFormat() const { return m_numberFormat; }

    void _showLangPicker();
    void _showCurrencyPicker();
    void _saveFormats();

private:
    void build();
    void applyTexts();
    void applyState();
    void startLoad();
    QCoro::Task<void> _load();
    QCoro::Task<void> _saveLang(QString code);
    QCoro::Task<void> _saveCurrency(std::optional<CurrencyInfo> before);
    void closeSheet();
    void _snack(const QString& text, bool success);

    Auth_Services m_auth;
    DevicePreferences* m_preferences = nullptr;
    LoadGeneration m_loads;
    bool m_loading = false;
    std::optional<CurrencyInfo> m_currency;
    QString m_lang = QStringLiteral("en");
    QString m_dateFormat;
    QString m_numberFormat;
    // Saves of one kind may overlap; the bar shows while any runs.
    int m_savingCurrency = 0;
    int m_savingLang = 0;

    QToolButton* m_back = nullptr;
    QLabel* m_title = nullptr;
    QFrame* m_loadError = nullptr;
    QLabel* m_loadErrorText = nullptr;
    QPushButton* m_retry = nullptr;
    QLabel* m_currencyHeader = nullptr;
    QLabel* m_currencyLabel = nullptr;
    QLabel* m_currencyValue = nullptr;
    QPushButton* m_currencyRow = nullptr;
    QProgressBar* m_currencyBusy = nullptr;
    QLabel* m_languageHeader = nullptr;
    QLabel* m_languageLabel = nullptr;
    QLabel* m_languageValue = nullptr;
    QPushButton* m_languageRow = nullptr;
    QProgressBar* m_languageBusy = nullptr;
    QLabel* m_formatsHeader = nullptr;
    QLabel* m_dateLabel = nullptr;
    QLabel* m_numberLabel = nullptr;
    QButtonGroup* m_dates = nullptr;
    QButtonGroup* m_numbers = nullptr;
    QPushButton* m_saveFormats = nullptr;
    QList<QLabel*> m_carets;
    QPointer<BottomSheet> m_sheet;
};
