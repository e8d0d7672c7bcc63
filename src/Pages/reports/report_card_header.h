#pragma once

#include <QWidget>

class ElidedLabel;

// A card's header: its icon on a tinted tile, the title and a smaller subtitle.
class ReportCardHeader : public QWidget {
    Q_OBJECT

public:
    ReportCardHeader(char32_t icon, QRgb colour, const QString& title, const QString& subtitle,
                     QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;

private:
    ElidedLabel* m_title;
    ElidedLabel* m_subtitle;
};
