#pragma once

#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/snack_bar.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/receipts/receipt_service.h"
#include "support/await_task.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// A window with a navigator for driving the receipt screens, as the records page pushes them.
class ReceiptHarness {
public:
    explicit ReceiptHarness(QSize size = {420, 860}) {
        Navigator::setAnimationsEnabled(false);
        window.resize(size);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(&window);
        layout->addWidget(navigator);
        // The page the receipt screens are pushed over, standing in for the records page.
        navigator->push(new PlainLabel(QStringLiteral("records")), Navigator::Transition::None);
        window.show();
        ready = QTest::qWaitForWindowExposed(&window);
    }

    template <class Page>
    Page* push(Page* page) {
        navigator->push(page, Navigator::Transition::None);
        return page;
    }

    template <class Page>
    Page* top() const {
        return qobject_cast<Page*>(navigator->current());
    }

    QString snackText() const {
        const SnackBar* bar = SnackBar::current(&window);
        return bar ? bar->text() : QString();
    }

    void dismissSnack() {
        if (SnackBar* bar = SnackBar::current(&window))
            bar->dismiss();
    }

    QWidget window;
    Navigator* navigator = nullptr;
    bool ready = false;
};

namespace ReceiptTestSupport {

inline QJsonObject readObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The English table as the application ships it, with the receipt keys declared for it, so the
// screens show their texts before (and after) the tables are merged.
inline void installEnglish(const QTemporaryDir& folder) {
    const QString source = QStringLiteral(TALLYROW_SOURCE_DIR);
    QJsonObject table = readObject(source + QStringLiteral("/assets/lang/en.json"));
    const QJsonObject declared = readObject(source + QStringLiteral("/docs/lang-keys/receipts.json"));
    for (auto it = declared.begin(); it != declared.end(); ++it) {
        if (!table.contains(it.key()))
            table.insert(it.key(), it.value());
    }
    QFile out(folder.filePath(QStringLiteral("en.json")));
    if (out.open(QIODevice::WriteOnly))
        out.write(QJsonDocument(table).toJson());
    out.close();
    LangService::setTableFolder(folder.path());
    await(LangService::load(QStringLiteral("en")));
}

// The shipped table of `code`, for a screen built after it; installEnglish brings English back.
inline void showIn(const QString& code) {
    LangService::setTableFolder(QStringLiteral(TALLYROW_SOURCE_DIR) + QStringLiteral("/assets/lang"));
    await(LangService::load(code));
}

// For one test: screens built meanwhile read in `code`, with the money (and so every figure)
// written by `locale` and the symbol `symbol`; English and the user's money format come back after.
class ShownIn {
public:
    ShownIn(const QTemporaryDir& tables, const QString& code, const QString& locale,
            const QString& symbol = QStringLiteral("¤"))
        : m_tables(tables)
        , m_before(CurrencyProvider::notifier().prefs()) {
        CurrencyProvider::notifier().update(m_before.withCurrencySymbol(symbol).withCurrencyLocale(locale));
        showIn(code);
    }
    ~ShownIn() {
        CurrencyProvider::notifier().update(m_before);
        installEnglish(m_tables);
    }
    ShownIn(const ShownIn&) = delete;
    ShownIn& operator=(const ShownIn&) = delete;

private:
    const QTemporaryDir& m_tables;
    UserPreferences m_before;
};

// Issues a receipt through the service as the form would.
inline ReceiptPayload issue(const QString& buyer, QList<ReceiptItem> items,
                            const QString& method = QStringLiteral("cash"),
                            const QString& company = QString()) {
    return await(ReceiptService().createReceipt(company, buyer, std::move(items), method));
}

} // namespace ReceiptTestSupport
