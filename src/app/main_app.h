#pragma once

#include <QWidget>

class CurrencyNotifier;
class Navigator;

// The application root: the currency notifier above the navigator, an empty title, the home
// screen AuthGate and exactly the five named routes. No handler answers other names.
class MyApp : public QWidget {
    Q_OBJECT

public:
    explicit MyApp(QWidget* parent = nullptr);

    Navigator* navigator() const { return m_navigator; }
    // The one notifier every screen below reaches through CurrencyProvider::of.
    CurrencyNotifier& currencyNotifier() const;

private:
    Navigator* m_navigator = nullptr;
};
