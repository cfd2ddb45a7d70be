#pragma once

#include "net/QVStatisModel.h"
#include "net/QVStatisSettingsFields.h"

// The settings snapshot of the record path: a record filled with the current settings.
class QVStatisConfigInfo : public QVStatisModel, public QVStatisSettingsFields {};
