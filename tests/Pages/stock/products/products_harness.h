#pragma once

#include "Pages/stock/products/product_dialog.h"
#include "client/client.h"
#include "platform/ui/snack_bar.h"
#include "support/await_task.h"
#include "support/forwarding_backend.h"
#include "support/manual_clock.h"
#include "support/test_backend.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <qcoro/qcorosignal.h>

// Fixtures shared by the catalogue's screen tests.
namespace ProductsHarness {

// A product written straight through the client as the signed-in user; gives its id.
inline qint64 insertProduct(const QJsonObject& columns) {
    using namespace Qt::StringLiterals;
    QJsonObject row = columns;
    row.insert(u"user_id"_s, supabase().auth().currentSession()->user.id);
    const QJsonValue stored =
        await(supabase().from(u"products"_s).insert(row).select(u"id"_s).single().execute());
    return stored.toObject().value(u"id"_s).toInteger();
}

inline qint64 insertProduct(const QString& name, double buying, double selling, qint64 stock, qint64 reorder,
                            const QJsonValue& barcode = QJsonValue::Null) {
    using namespace Qt::StringLiterals;
    return insertProduct(QJsonObject{{u"name"_s, name},
                                     {u"buying_price"_s, buying},
                                     {u"selling_price"_s, selling},
                                     {u"stock_quantity"_s, stock},
                                     {u"reorder_level"_s, reorder},
                                     {u"barcode"_s, barcode}});
}

// The text of the snack bar shown in `anyWidget`'s window, if any.
inline QString snackText(QWidget* anyWidget) {
    SnackBar* bar = SnackBar::current(anyWidget);
    return bar ? bar->text() : QString();
}

// The visible product dialog named `name` under `owner`.
inline ProductDialog* dialogNamed(QWidget* owner, const QString& name) {
    for (ProductDialog* dialog : owner->findChildren<ProductDialog*>(name)) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Clicks the dialog's button for `result`.
inline void press(ProductDialog* dialog, const QString& result) {
    using namespace Qt::StringLiterals;
    auto* button = dialog->findChild<QPushButton*>(u"dialogButton_"_s + result);
    QVERIFY2(button, qPrintable(result));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Opens when the test says so; a held request waits for it.
class Gate : public QObject {
    Q_OBJECT

public:
    void open() {
        m_open = true;
        emit opened();
    }
    bool isOpen() const { return m_open; }

signals:
    void opened();

private:
    bool m_open = false;
};

// The embedded store as it is, except that the reads of `products` named by the test wait for
// their gate: the test decides in which order the answers arrive. The catalogue's pages count as
// reads of `products`.
class GatedBackend : public ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;

    // The gate of the next product read; reads without one go straight through.
    QList<QPointer<Gate>> gates;
    int productReads = 0;

    QCoro::Task<QueryResult> execute(Query query) override {
        const bool read = query.table == QStringLiteral("products") && query.method == QueryMethod::Select;
        QPointer<Gate> gate = read ? nextGate() : nullptr;
        // The answer is read now, as the store stood when it was asked.
        QueryResult result = co_await inner().execute(std::move(query));
        if (gate && !gate->isOpen())
            co_await qCoro(gate.data(), &Gate::opened);
        co_return result;
    }

    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject params) override {
        QPointer<Gate> gate = name == QStringLiteral("product_page") ? nextGate() : nullptr;
        QJsonValue result = co_await inner().rpc(std::move(name), std::move(params));
        if (gate && !gate->isOpen())
            co_await qCoro(gate.data(), &Gate::opened);
        co_return result;
    }

private:
    QPointer<Gate> nextGate() {
        ++productReads;
        return gates.isEmpty() ? nullptr : gates.takeFirst();
    }
};

// The sheet's timer `name` (scanPauseTimer, scanFlashTimer) on the test's manual clock.
inline ManualClock::Timer* sheetTimer(QObject* sheet, const QString& name) {
    return dynamic_cast<ManualClock::Timer*>(sheet->findChild<ClockTimer*>(name));
}

// Lets the interval of `timer` pass.
inline void fire(ManualClock& clock, ManualClock::Timer* timer) {
    if (timer && timer->isActive())
        clock.advance(timer->remaining());
}

} // namespace ProductsHarness
