#pragma once

#include <QListWidget>

// A list that shows in the highlight colour when it has the focus, empty or not: the style marks
// only the current row, which an empty list has none of and which is hard to tell from the
// selection in a full one.
class FocusList : public QListWidget {
public:
    explicit FocusList(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
