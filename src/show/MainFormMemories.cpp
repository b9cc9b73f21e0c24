// "This day first": the memories of this day go first in a shuffled Folder Mode show, on whichever
// screen is next, each with its years in the caption.
#include "show/MainForm.h"

#include "picture/PhotoDateCache.h"

void MainForm::StartMemories() {
    Memories.reset();
    NextMemory = nullptr;
    YearsAgo = nullptr;
    const Brindlewick::SettingsState& settings = Show.Settings;
    if (Leader || settings.ImageOrderRandom != 2 || settings.AllImages != 1 || Show.Startup.StandAloneMode ||
        Show.Slides.ImageNames.isEmpty())
        return;
    const QDate today = Desktop.Today ? Desktop.Today() : QDate::currentDate();
    Memories = std::make_unique<ThisDayFirst>(
            Show.Slides.ImageNames.ToStringList(), today, Desktop.PhotoDateCache.isEmpty() ? PhotoDateCache::DefaultFile() : Desktop.PhotoDateCache);
    NextMemory = [this] { return Memories->Next(); };
    YearsAgo = [this](int index) { return Memories->YearsAgo(index); };
}
