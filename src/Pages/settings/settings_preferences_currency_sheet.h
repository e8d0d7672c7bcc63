#pragma once

#include "services/currency_service.h"

#include <optional>

#include <QList>
#include <QWidget>

class QLineEdit;
class QListView;
class QStandardItemModel;

// The currency sheet's content: a search field over the catalogue and the matching currencies,
// the current one marked. Every change of the search text searches again, untrimmed. A choice is
// reported with chosen(); the sheet's owner closes it.
class SettingsPreferencesCurrencySheet : public QWidget {
    Q_OBJECT

public:
    explicit SettingsPreferencesCurrencySheet(std::optional<CurrencyInfo> current, QWidget* parent = nullptr);

    const QList<CurrencyInfo>& results() const { return m_results; }

signals:
    void chosen(const CurrencyInfo& currency);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void search(const QString& text);
    void choose(int row);

    std::optional<CurrencyInfo> m_current;
    QList<CurrencyInfo> m_results;
    QLineEdit* m_search = nullptr;
    QListView* m_list = nullptr;
    QStandardItemModel* m_model = nullptr;
};
