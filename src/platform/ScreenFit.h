#pragma once

#include <QObject>

class QWidget;

// Every window of the process kept inside the available area of its screen, whatever the scale
// factor: a window larger than that area is shrunk to it (its contents scroll or lay out tighter)
// and one that reaches past an edge is moved in. Installed once on the application.
class ScreenFit : public QObject {
public:
    explicit ScreenFit(QObject* parent = nullptr);

    static void Fit(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
