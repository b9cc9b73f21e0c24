#pragma once

// The show draws a slide over several turns of its event loop (the picture read on the preloader's
// thread, the transition's steps on the show's step timer): a test that wants the slide on the
// screen waits for it, with a guard against a hang rather than a measure of speed.
#include "show/MainForm.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

// Handles events until the slide in progress (if any) is on the screen; false after guardMs.
inline bool WaitForSlide(MainForm& form, int guardMs = 60000) {
    const QDeadlineTimer deadline(guardMs);
    QTimer wake;  // the guard is looked at even when nothing else happens
    wake.start(20);
    while (form.Busy && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return !form.Busy;
}

// The next slide, as a tick brings it, once it is on the screen.
inline void ShowNextSlide(MainForm& form) {
    form.LoadImage();
    EXPECT_TRUE(WaitForSlide(form)) << "the slide was not on the screen within the guard";
}
