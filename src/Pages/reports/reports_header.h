#pragma once

#include "services/lang_service.h"

#include <QLocale>
#include <QWidget>

class ElidedLabel;

// The reports page's pinned header on its dark gradient: the title, and under it a green dot,
// the current month and the page's subtitle.
class ReportsHeader : public QWidget {
    Q_OBJECT

public:
    explicit ReportsHeader(QWidget* parent = nullptr);

    // Reads the texts again (the month changes, so does the language).
    // The month's figures are written in the digits of `figures` (the page's money format).
    void refresh(const QLocale& figures = LangService::locale());
    QString title() const;
    QString subtitle() const;

    // The month as the language writes it ("MMM yyyy": "Mar 2026", "मार्च 2026"), in the digits
    // of `figures`.
    static QString monthText(const QDate& date, const QLocale& figures);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ElidedLabel* m_title;
    ElidedLabel* m_subtitle;
};
