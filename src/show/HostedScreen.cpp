#include "show/HostedScreen.h"

std::unique_ptr<ScreenBackend> HostedScreen::In(quint32 window) { return std::make_unique<HostedScreen>(HostedShow::Of(window)); }

bool HostedScreen::Take(QWidget& show, const ShowParts& parts) {
    Host = std::make_unique<HostedShow>(show, Access, parts.Gone);
    Host->Follow();
    return true;
}

// The host is looked at no more: a show that ends does not end again when its host goes.
void HostedScreen::Release() {
    if (Host) Host->Stop();
}
