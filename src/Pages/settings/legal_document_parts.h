#pragma once

#include <QRgb>
#include <QString>

class QVBoxLayout;
class QWidget;

// The layout the terms of use and the privacy policy share: a dark header band with a back arrow,
// the title, an icon tile, the subtitle and the date line; below it one scrolling white card with
// a notice box, the sections and a closing block.
namespace LegalDocumentParts {

struct Header {
    QString title;
    char32_t icon = 0;
    QString subtitle;
    QString dateLine;
    QString backName;
    QString backAccessibleName;
};

// Lays out `page` under `header`; returns the card's column for the notice and the sections.
QVBoxLayout* build(QWidget* page, const Header& header);

// The notice box at the top of the card: an information icon and `text` in `ink` on `tint`.
void addNotice(QVBoxLayout* card, QRgb tint, QRgb ink, const QString& text);
// A section heading in dark extra-bold text.
void addHeading(QVBoxLayout* card, const QString& text);
// A paragraph in grey text.
void addParagraph(QVBoxLayout* card, const QString& text);
// A thin light-grey separator.
void addRule(QVBoxLayout* card);
// The closing block: the company's line, a separator and the closing notice in small grey text.
void addClosing(QVBoxLayout* card, const QString& line, const QString& notice);

} // namespace LegalDocumentParts
