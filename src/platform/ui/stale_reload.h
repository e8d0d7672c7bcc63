#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps a page's figures current without reloading what nobody sees: markStale() after its data
// changed reloads it at once when it is shown, else when it is next shown. Several changes in one
// burst give one reload. The page keeps what it shows until the new answer arrives.
class StaleReload : public QObject {
    Q_OBJECT

public:
    StaleReload(QWidget* page, std::function<void()> reload);

    bool isStale() const { return m_stale; }

public slots:
    void markStale();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadSoon();

    QPointer<QWidget> m_page;
    std::function<void()> m_reload;
    bool m_stale = false;
    bool m_scheduled = false;
};
