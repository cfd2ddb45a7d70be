#pragma once

#include <string>

// The download queue's listener (the downloads screen). Every message is optional: the queue
// asks `responds` before sending one.
class DownLoadDelegate {
public:
    enum class Op {
        DownloadOneVideoBeginLoading,
        DownloadProgressAndIdentity,
        DownloadOneVideoFinishWithID,
        DownloadOneVideoFailWithID,
        DownloadAllVideoFinish,
        DownloadVideoMergeFinish,
    };

    virtual ~DownLoadDelegate() = default;
    virtual bool responds(Op op) const {
        (void)op;
        return false;
    }
    virtual void downloadOneVideoBeginLoading() {}
    virtual void downloadProgressAndIdentity(float progress, const std::string& identity) {
        (void)progress;
        (void)identity;
    }
    // The record's id for a direct file, the folder name for an HLS video.
    virtual void downloadOneVideoFinishWithID(const std::string& identify) { (void)identify; }
    virtual void downloadOneVideoFailWithID(const std::string& identify) { (void)identify; }
    virtual void downloadAllVideoFinish() {}
    virtual void downloadVideoMergeFinish() {}
};
