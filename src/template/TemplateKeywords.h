#pragma once

#include <QLatin1StringView>

// The words a template is written in, for both readers and the writer: a line (or, for the show,
// a field) that starts with one of these, compared without regard to letter case, carries the
// value after it. The show also reads the older bracket forms: "<picture>" for an image and
// "[name]" for a transition. The sound-mode header lines ("SOUNDSYNC=1", "SOUNDSYNC=2",
// "SOUNDASYNC") are the sound modes' own names, kept with them in core/SoundMode.h.
namespace TemplateKeywords {

inline constexpr QLatin1StringView Image("IMAGE=");        // the picture that begins a slide
inline constexpr QLatin1StringView Dissolve("DISSOLVE=");  // the slide's transition
inline constexpr QLatin1StringView Sound("SOUND=");        // the slide's sound, or the next of the Async list

inline constexpr char ImageOpen = '<', ImageClose = '>';
inline constexpr char DissolveOpen = '[', DissolveClose = ']';

// A line the designer leaves out of an item's comment; the show reads it as comment text.
inline constexpr char RemarkMark = '#';

}  // namespace TemplateKeywords
