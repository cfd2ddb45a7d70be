#pragma once

#include "net/QVAPIHelper.h"

// The statistics calls of the promise client.

// POST "/api/statis/add" on the statistics host with the dictionary as form body.
fnd::Promise<fnd::Json> analyticsWithParams(QVAPIHelper& helper, const fnd::Json& params);
// POST "/api/statis/config" on the statistics host with a new settings snapshot as body.
fnd::Promise<fnd::Json> analyticsPreferences(QVAPIHelper& helper);
