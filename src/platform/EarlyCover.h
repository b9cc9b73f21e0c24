#pragma once

// The screens covered and the keyboard and pointer taken before the toolkit starts, for a show
// that is about to lock: where the display is an X server (see X11EarlyCover); elsewhere nothing.
// The lock takes the cover over once its own windows are up.
void CoverScreensEarly();

// Lets go of an early cover that no lock took over: the run mode turned out to need none.
void DropUnclaimedEarlyCover();
