#pragma once

// The network watcher's process-wide flags (main thread).
// True after a report that Wi-Fi is reachable; false after any other report.
bool onWiFi();
void setOnWiFi(bool value);
// True after a report without any network; false after a report with Wi-Fi or mobile data.
bool networkLost();
void setNetworkLost(bool value);
// Clears both flags, as at the start of the process.
void resetNetworkStateForTesting();
