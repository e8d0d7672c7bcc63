#pragma once

#include <QWidget>

class ReportsSpacedText;

// One sentence of the advisor card: a light green icon and white text on a faint box.
class ReportInsightTile : public QWidget {
    Q_OBJECT

public:
    ReportInsightTile(char32_t icon, const QString& text, QWidget* parent = nullptr);

    char32_t icon() const { return m_icon; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t m_icon;
    ReportsSpacedText* m_text;
};
