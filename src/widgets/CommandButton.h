#pragma once

#include <QPushButton>

// A command button of the product's windows: its caption and tool tip. An "&" in the caption marks
// its access key (Alt and the letter), shown underlined; the caption reads as it did. Enter on it belongs to
// the window's default button, as on the forms the product was designed for.
inline QPushButton* CommandButton(const char* caption, const char* tip, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    if (tip) button->setToolTip(QString::fromLatin1(tip));
    button->setAutoDefault(false);
    return button;
}
