#pragma once

#include "startup/Brindlewick.h"

// The twelve settings in the per-user store, application "Glimmerhaven", section "Settings".

// Reads the twelve keys in order with their defaults, numbers the lenient way, then applies the
// four clamps. A stored number beyond the 16-bit range is first held to that range.
void LoadSettings(Brindlewick::SettingsState& settings);

// Writes all twelve keys in order, each as text; a store that cannot be written throws PlatformError.
void SaveSettings(const Brindlewick::SettingsState& settings);
// The same into another store file (the private store of a preview of the show).
void SaveSettings(const Brindlewick::SettingsState& settings, const QString& storeFile);

// Fills DissolveNames 0 to 14 and sets DissolveNameCount to 14.
void FillDissolveNames(Brindlewick::DissolveTable& table);

// The platform's counterpart of the first drive's root: the default picture folder.
constexpr const char* DefaultImagePath = "/";
