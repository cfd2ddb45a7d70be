#include "platform/services/PcmConverter.h"

#include "platform/services/AudioOutput.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace svc {

namespace {

SwrContext* makeResampler(int sampleFormat, int sampleRate, int channels) {
    if (sampleRate <= 0 || channels <= 0 || channels > 16) return nullptr;
    AVChannelLayout in;
    AVChannelLayout out;
    av_channel_layout_default(&in, channels);
    av_channel_layout_default(&out, AudioOutput::kChannels);
    SwrContext* context = nullptr;
    const int made = swr_alloc_set_opts2(&context, &out, AV_SAMPLE_FMT_S16, AudioOutput::kSampleRate, &in,
                                         static_cast<AVSampleFormat>(sampleFormat), sampleRate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (made < 0 || swr_init(context) < 0) {
        swr_free(&context);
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

PcmConverter::~PcmConverter() { swr_free(&context_); }

std::vector<std::int16_t> PcmConverter::convert(const std::uint8_t* const* planes, int frames) {
    if (!context_ || frames <= 0) return {};
    const int capacity = swr_get_out_samples(context_, frames);
    if (capacity <= 0) return {};
    std::vector<std::int16_t> out(static_cast<std::size_t>(capacity) * AudioOutput::kChannels);
    auto* outPlane = reinterpret_cast<std::uint8_t*>(out.data());
    const int converted = swr_convert(context_, &outPlane, capacity, const_cast<const std::uint8_t**>(planes), frames);
    out.resize(converted > 0 ? static_cast<std::size_t>(converted) * AudioOutput::kChannels : 0);
    return out;
}

void PcmConverter::reset() {
    swr_free(&context_);
    context_ = makeResampler(sampleFormat_, sampleRate_, channels_);
}

}  // namespace svc
