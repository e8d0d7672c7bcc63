#pragma once

#include "services/stock/quick_tool_formulas.h"

#include <QList>
#include <QRgb>
#include <QString>

// The strip entry and panel texts of one quick tool.
struct QuickToolMeta {
    QuickTool tool;
    QString name; // for objectNames: "change", "discount", …
    QString icon; // an emoji, or "%"
    QString labelKey;
    QString subtitleKey;
    QRgb colour;
    QString titleKey;
    QString firstLabelKey;
    QString secondLabelKey;
    QString secondSuffix;

    // The six tools in strip order.
    static const QList<QuickToolMeta>& all();
    static const QuickToolMeta& of(QuickTool tool);
};
