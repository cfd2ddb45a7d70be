/*
 * Builds a libswresample context for one input format and runs blocks of frames through it. The
 * constructor makes the context, reset() rebuilds it from the stored format and the destructor
 * frees it. While the context is null, convert() returns no samples.
 */
#include "platform/services/PcmConverter.h"

#include "platform/services/AudioOutput.h"
#include "platform/services/MediaLibrary.h"

namespace svc {

namespace {

SwrContext* makeResampler(int sampleFormat, int sampleRate, int channels) {
    if (sampleRate <= 0 || channels <= 0 || channels > 16) return nullptr;
    std::string unavailable;
    if (!loadMediaLibrary(unavailable)) return nullptr;
    AVChannelLayout in;
    AVChannelLayout out;
    av().av_channel_layout_default(&in, channels);
    av().av_channel_layout_default(&out, AudioOutput::kChannels);
    SwrContext* context = nullptr;
    const int made = av().swr_alloc_set_opts2(&context, &out, AV_SAMPLE_FMT_S16, AudioOutput::kSampleRate, &in,
                                         static_cast<AVSampleFormat>(sampleFormat), sampleRate, 0, nullptr);
    // The context has its own copies of the layouts, so both can be released before swr_init.
    av().av_channel_layout_uninit(&in);
    av().av_channel_layout_uninit(&out);
    if (made < 0 || av().swr_init(context) < 0) {
        // One path for both failures: swr_free accepts a context that was never allocated.
        av().swr_free(&context);
        return nullptr;
    }
    return context;
}

}  // namespace

PcmConverter::PcmConverter(int sampleFormat, int sampleRate, int channels)
    : context_(makeResampler(sampleFormat, sampleRate, channels)),
      sampleFormat_(sampleFormat),
      sampleRate_(sampleRate),
      channels_(channels) {}

PcmConverter::~PcmConverter() {
    if (context_) av().swr_free(&context_);
}

std::vector<std::int16_t> PcmConverter::convert(const std::uint8_t* const* planes, int frames) {
    if (!context_ || frames <= 0) return {};
    // An upper bound in samples per channel, counting what the resampler still holds from earlier
    // calls. The real count may be smaller, so the buffer is cut to size after the conversion.
    const int capacity = av().swr_get_out_samples(context_, frames);
    if (capacity <= 0) return {};
    std::vector<std::int16_t> out(static_cast<std::size_t>(capacity) * AudioOutput::kChannels);
    auto* outPlane = reinterpret_cast<std::uint8_t*>(out.data());
    const int converted = av().swr_convert(context_, &outPlane, capacity, const_cast<const std::uint8_t**>(planes), frames);
    // An error (negative) gives an empty result, the same as no output yet.
    out.resize(converted > 0 ? static_cast<std::size_t>(converted) * AudioOutput::kChannels : 0);
    return out;
}

void PcmConverter::reset() {
    av().swr_free(&context_);
    context_ = makeResampler(sampleFormat_, sampleRate_, channels_);
}

}  // namespace svc
