#!/usr/bin/env bash
# Makes the sample site's 640 x 360, 20 s clip from a test pattern: a moving pattern with the
# clip's own time in large digits, a tone that beeps once a second. Writes the MP4 and an HLS
# playlist of 2 s segments into the outside video host's folders. Run it again only to change the
# clip; its output is committed.
set -euo pipefail
cd "$(dirname "$0")/content/vod.quorvex.test"

font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
video="testsrc2=size=640x360:rate=25,drawtext=fontfile=${font}:text='%{pts\:hms}':fontsize=64:fontcolor=white:box=1:boxcolor=black@0.8:boxborderw=12:x=(w-tw)/2:y=h-th-40"
audio="sine=frequency=523:beep_factor=3:sample_rate=44100"
encode=(-t 20 -c:v libx264 -preset veryfast -crf 36 -pix_fmt yuv420p -g 50 -keyint_min 50 -sc_threshold 0
        -c:a aac -b:a 48k -ac 2 -map_metadata -1 -fflags +bitexact)

ffmpeg -hide_banner -loglevel error -y -f lavfi -i "$video" -f lavfi -i "$audio" "${encode[@]}" \
  -movflags +faststart media/clip.mp4

mkdir -p hls/clip
rm -f hls/clip/*
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "$video" -f lavfi -i "$audio" "${encode[@]}" \
  -f hls -hls_time 2 -hls_list_size 0 -hls_playlist_type vod -hls_segment_filename "hls/clip/seg%d.ts" \
  hls/clip/index.m3u8
