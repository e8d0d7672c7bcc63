#pragma once

#include <QWidget>

class ElidedLabel;

// The reports page's pinned header on its dark gradient: the title, and under it a green dot,
// the current month and the page's subtitle.
class ReportsHeader : public QWidget {
    Q_OBJECT

public:
    explicit ReportsHeader(QWidget* parent = nullptr);

    // Reads the texts again (the month changes, so does the language).
    void refresh();
    QString title() const;
    QString subtitle() const;

    // The current month as "MMM yyyy" in US English, whatever the language: "Mar 2026".
    static QString monthText(const QDate& date);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ElidedLabel* m_title;
    ElidedLabel* m_subtitle;
};
