#pragma once

// Registration of the TV-channel kit.
class KRTTvConfigHelper {
public:
    static KRTTvConfigHelper& sharedInstance();
    // Registers the kit with its application key (a setting); the result is not awaited.
    void regsiterSDK();

private:
    KRTTvConfigHelper() = default;
};
