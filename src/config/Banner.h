#pragma once

#include <QWidget>

// The banner across the top of the settings dialog: the program's name over a night sky, drawn
// at whatever size the dialog gives it, in the system font. A click on it is announced.
class Banner : public QWidget {
    Q_OBJECT
public:
    explicit Banner(QWidget* parent = nullptr);
    QSize sizeHint() const override;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
