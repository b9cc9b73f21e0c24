#pragma once

#include "core/Brindlewick.h"

// The settings in the per-user store, application "Glimmerhaven", section "Settings".

// Reads the keys in order with their defaults, numbers the lenient way, then holds each
// number to its range in the range table. A stored number beyond the 16-bit range is first held to that range.
void LoadSettings(Brindlewick::SettingsState& settings);

// Writes all the keys in order, each as text; a store that cannot be written throws PlatformError.
void SaveSettings(const Brindlewick::SettingsState& settings);
// The same into another store file (the private store of a preview of the show).
void SaveSettings(const Brindlewick::SettingsState& settings, const QString& storeFile);

// Fills DissolveNames 0 to 14 and sets DissolveNameCount to 14.
void FillDissolveNames(Brindlewick::DissolveTable& table);

// The default picture folder: the user's own pictures (the home folder when there are none),
// with its trailing "/".
QString DefaultImagePath();
