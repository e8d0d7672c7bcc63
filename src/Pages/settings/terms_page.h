#pragma once

#include <QWidget>

// The terms of use: pushed on the page stack without arguments.
class TermsPage : public QWidget {
    Q_OBJECT
public:
    explicit TermsPage(QWidget* parent = nullptr);
};
