#pragma once

struct QVStatisSettingsFields;

// Writes the settings held for the running process (SettingValues) into a statistics settings
// snapshot, each as the decimal text of its value plus one (the headline count as it is).
void addShellSettings(QVStatisSettingsFields& fields);
