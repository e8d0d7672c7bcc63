#pragma once

#include "Pages/stock/common/palette.h"

#include <QWidget>

class PlainLabel;
class QAction;
class QLabel;
class QLineEdit;
class IconGlyph;

// The product sheet's scanner tab, for scanners that type like a keyboard: the status badge
// ("Scanner Ready", "Processing…", "Scan Successful"), a card with the scanner field, three hint
// chips and the last scanned code. The sheet owns the scanner's state and shows it here; the field
// has no submit action: only a pause ends a code.
//
// Object names: "scannerBadge", "scannerCard", "scannerTitle", "scannerLine", "scannerField",
// "lastScannedBanner", "lastScannedCode".
class AddProductScannerTab : public QWidget {
    Q_OBJECT

public:
    explicit AddProductScannerTab(const Palette& palette, QWidget* parent = nullptr);

    void setState(bool processing, bool justScanned, const QString& lastScanned);
    QLineEdit* field() const { return m_field; }
    QString badgeText() const;

private:
    QWidget* hintChip(char32_t icon, const QString& text);

    Palette m_palette;
    QWidget* m_badge;
    QWidget* m_badgeDot;
    IconGlyph* m_badgeIcon;
    QLabel* m_badgeText;
    QWidget* m_card;
    QWidget* m_tile;
    IconGlyph* m_tileIcon;
    QLabel* m_title;
    QLabel* m_line;
    QLineEdit* m_field;
    QAction* m_check;
    QWidget* m_banner;
    PlainLabel* m_lastCode;
};
