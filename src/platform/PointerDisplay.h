#pragma once

// The mouse pointer's display counter: hidden while the counter is below 0, as the desktop's own
// counter works; each ShowCursor call moves it by one and returns the new value.
class PointerDisplay {
public:
    ~PointerDisplay();
    int ShowCursor(bool show);
    int Counter() const { return Count; }

    // The show's way of using it: hide until below -5, show until above 5.
    void HideFully();
    void ShowFully();

private:
    void Apply();
    int Count = 0;
    bool Hidden = false;
};
