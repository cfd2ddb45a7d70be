#pragma once

// The video download queue.
class DownManager {
public:
    static DownManager& sharedDownloadManager();
    // Cancels the running single-file download and marks that nothing is downloading.
    void mp4CancelDownload();
    // Sets every download of the queue to waiting.
    void allVideoStateChangeToWaiting();

    int cancelCount() const { return cancelCount_; }
    int waitingCount() const { return waitingCount_; }
    void resetForTesting() {
        cancelCount_ = 0;
        waitingCount_ = 0;
    }

private:
    DownManager() = default;
    int cancelCount_ = 0;
    int waitingCount_ = 0;
};
