#pragma once

// Drives the first-run setup as a user would: finds its children by object name, clicks and types.

#include "Pages/setup/get_started_button.h"
#include "Pages/setup/language_tile.h"
#include "Pages/setup/setup_page.h"
#include "Pages/setup/setup_picker.h"
#include "Pages/setup/setup_search_field.h"
#include "Pages/setup/setup_selector.h"
#include "Pages/setup/summary_card.h"
#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace SetupDriver {

using namespace Qt::StringLiterals;

// Points the asset overrides at `configHome` and writes `json` as the currency catalogue there
// (an empty `json` removes the file).
inline void writeCatalogue(const QString& configHome, const QByteArray& json) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
    const QString folder = configHome + u"/quenvar-tallyrow/assets"_s;
    QDir().mkpath(folder);
    QFile file(folder + u"/currencies.json"_s);
    if (json.isEmpty()) {
        file.remove();
        return;
    }
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json);
}

template <class T>
T* child(const QWidget* root, const QString& name) {
    T* found = root->findChild<T*>(name);
    if (!found) {
        qWarning("no child named %s", qUtf8Printable(name));
    }
    return found;
}

inline SetupSelector* currencySelector(const QWidget* page) {
    return child<SetupSelector>(page, u"setupCurrencySelector"_s);
}
inline SetupSelector* countrySelector(const QWidget* page) {
    return child<SetupSelector>(page, u"setupCountrySelector"_s);
}
inline SetupPicker* currencyPicker(const QWidget* page) {
    return child<SetupPicker>(page, u"setupCurrencyPicker"_s);
}
inline SetupPicker* countryPicker(const QWidget* page) {
    return child<SetupPicker>(page, u"setupCountryPicker"_s);
}
inline QLineEdit* workspaceField(const QWidget* page) {
    return child<QLineEdit>(page, u"setupWorkspaceName"_s);
}
inline SummaryCard* summary(const QWidget* page) {
    return child<SummaryCard>(page, u"setupSummary"_s);
}
inline GetStartedButton* getStarted(const QWidget* page) {
    return child<GetStartedButton>(page, u"setupGetStarted"_s);
}
inline LanguageTile* languageTile(const QWidget* page, const QString& code) {
    return child<LanguageTile>(page, u"setupLanguage_"_s + code);
}

// Types `text` into `field`; QTest types only Latin-1, so other text is inserted as an input method
// would commit it.
inline void type(QLineEdit* field, const QString& text) {
    bool latin1 = true;
    for (QChar c : text) {
        latin1 = latin1 && c.unicode() < 0x80;
    }
    if (latin1) {
        QTest::keyClicks(field, text);
    } else {
        field->insert(text);
    }
}

// The titles of the rows a picker shows, in order.
inline QStringList rowTitles(const SetupPicker* picker) {
    QStringList titles;
    for (int row = 0; row < picker->entryCount(); ++row) {
        titles.append(picker->entry(row).title);
    }
    return titles;
}

// Clicks the picker row whose key is `key`, scrolling it into view first; false when absent.
inline bool clickRow(SetupPicker* picker, const QString& key) {
    QListView* list = picker->listView();
    for (int row = 0; row < picker->entryCount(); ++row) {
        if (picker->entry(row).key == key) {
            const QModelIndex index = list->model()->index(row, 0);
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            return true;
        }
    }
    return false;
}

// Opens a picker by its selector (when closed), searches, and clicks the row with `key`.
inline bool pick(SetupSelector* selector, SetupPicker* picker, const QString& search, const QString& key) {
    if (!picker->isOpen()) {
        QTest::mouseClick(selector, Qt::LeftButton);
    }
    if (!picker->isOpen()) {
        return false;
    }
    type(picker->searchField()->lineEdit(), search);
    return clickRow(picker, key);
}

inline bool pickCurrency(QWidget* page, const QString& code) {
    return pick(currencySelector(page), currencyPicker(page), code, code);
}

inline bool pickCountry(QWidget* page, const QString& name) {
    return pick(countrySelector(page), countryPicker(page), name, name);
}

inline void typeWorkspace(QWidget* page, const QString& name) {
    QLineEdit* field = workspaceField(page);
    field->clear();
    type(field, name);
}

} // namespace SetupDriver
