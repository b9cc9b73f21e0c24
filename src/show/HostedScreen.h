#pragma once

#include "platform/ScreenBackend.h"
#include "show/HostedShow.h"

#include <memory>

// The screen back end of a show inside a screen-saver daemon's window: the show goes into the
// host and follows it (HostedShow), takes no input and asks no password, since the daemon owns the
// keyboard and the unlocking; it ends when the host goes away.
class HostedScreen : public ScreenBackend {
public:
    explicit HostedScreen(HostedShow::Access host) : Access(std::move(host)) {}
    // The daemon's window id.
    static std::unique_ptr<ScreenBackend> In(quint32 window);

    Kind Which() const override { return Kind::HostWindow; }
    bool Take(QWidget& show, const ShowParts& parts) override;
    bool TakesInput() const override { return false; }
    void Release() override;

private:
    HostedShow::Access Access;
    std::unique_ptr<HostedShow> Host;
};
