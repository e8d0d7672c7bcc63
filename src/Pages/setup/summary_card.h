#pragma once

#include "Pages/setup/setup_card.h"

#include <array>

class GetStartedButton;
class PlainLabel;
class QLabel;

// The card that closes the setup once every answer is given: "ALL SET", one row per answer
// (language, currency, country, workspace) and the Get Started button.
class SummaryCard : public SetupCard {
    Q_OBJECT

public:
    enum Row { Language, Currency, Country, Workspace, RowCount };

    explicit SummaryCard(QWidget* parent = nullptr);

    void setRow(Row row, const QString& badge, const QString& value);
    QString rowBadge(Row row) const;
    // The value as given, without the marks added for display.
    QString rowValue(Row row) const;
    GetStartedButton* button() const { return m_button; }

private:
    std::array<QLabel*, RowCount> m_badges{};
    std::array<PlainLabel*, RowCount> m_values{};
    std::array<QString, RowCount> m_texts{};
    GetStartedButton* m_button;
};
