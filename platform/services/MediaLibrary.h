#pragma once

// The media libraries (libavformat, libavcodec, libavutil, libswscale, libswresample) and their
// many codecs and protocols are loaded when a movie is first read, not when the program starts:
// loading them costs more than the rest of the program's start together. Only the media
// stand-ins include this header; they call the libraries through av().

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace svc {

// Every function of the media libraries the stand-ins call, with the library it comes from.
#define QV_MEDIA_FUNCTIONS(X)                                                                                   \
    X(avutil, av_channel_layout_default) X(avutil, av_channel_layout_uninit) X(avutil, av_dict_free)             \
    X(avutil, av_dict_set) X(avutil, av_dict_set_int) X(avutil, av_frame_alloc) X(avutil, av_frame_free)         \
    X(avutil, av_frame_get_buffer) X(avutil, av_frame_ref) X(avutil, av_frame_unref) X(avutil, av_free)          \
    X(avutil, av_freep) X(avutil, av_log_set_level) X(avutil, av_malloc) X(avutil, av_pix_fmt_desc_get)          \
    X(avutil, av_rescale_q) X(avutil, av_strerror)                            \
    X(avcodec, avcodec_alloc_context3) X(avcodec, avcodec_find_decoder) X(avcodec, avcodec_flush_buffers)        \
    X(avcodec, avcodec_free_context) X(avcodec, avcodec_open2) X(avcodec, avcodec_parameters_copy)               \
    X(avcodec, avcodec_parameters_to_context) X(avcodec, avcodec_receive_frame) X(avcodec, avcodec_send_packet)  \
    X(avcodec, av_packet_alloc) X(avcodec, av_packet_free) X(avcodec, av_packet_unref)                           \
    X(avformat, av_find_best_stream) X(avformat, av_read_frame) X(avformat, av_seek_frame)                       \
    X(avformat, av_write_frame) X(avformat, av_write_trailer) X(avformat, avformat_alloc_context)                \
    X(avformat, avformat_alloc_output_context2) X(avformat, avformat_close_input)                                \
    X(avformat, avformat_find_stream_info) X(avformat, avformat_free_context) X(avformat, avformat_new_stream)    \
    X(avformat, avformat_open_input) X(avformat, avformat_write_header) X(avformat, avio_alloc_context)          \
    X(avformat, avio_close) X(avformat, avio_closep) X(avformat, avio_context_free) X(avformat, avio_open)       \
    X(avformat, avio_open2) X(swscale, sws_freeContext) X(swscale, sws_getCachedContext) X(swscale, sws_scale)  \
    X(swresample, swr_alloc_set_opts2) X(swresample, swr_convert) X(swresample, swr_free)                        \
    X(swresample, swr_get_out_samples) X(swresample, swr_init)

struct MediaLibrary {
#define QV_MEDIA_POINTER(library, name) decltype(&::name) name = nullptr;
    QV_MEDIA_FUNCTIONS(QV_MEDIA_POINTER)
#undef QV_MEDIA_POINTER
};

// Loads the libraries the first time (any thread); false, with the reason, when they cannot be.
bool loadMediaLibrary(std::string& reason);
// The libraries' functions; only after loadMediaLibrary() returned true.
const MediaLibrary& av();

}  // namespace svc
