#pragma once

class QVStatisConfigInfo;
class QVStatisModel;

// The record path of the statistics upload: form POSTs through the block request layer.
// Fire and forget: the answer is only written to the console.
class QVStatisServiceHelper {
public:
    static void submitToServerWithStatisModel(const QVStatisModel& model);
    // POSTs the settings snapshot (openudid, type, the thirteen settings, platform).
    static void submitConfigInfoToServerWithStatisModel(const QVStatisConfigInfo& model);
};
