#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "app/App.h"
#include "app/Options.h"
#include "platform/render/Image.h"
#include "tests/support/RunGame.h"

namespace fs = std::filesystem;

namespace {

using testing_support::RunArgs;

fs::path Temp(const std::string& name) {
    return fs::temp_directory_path() / ("ticles-video-" + std::to_string(::getpid()) + "-" + name);
}

std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a player's video program finds in the file: its streams, and the last picture as RGBA.
struct Probe {
    std::string videoCodec, audioCodec;
    int width = 0, height = 0, sampleRate = 0, videoFrames = 0;
    double seconds = 0;
    int64_t videoBytes = 0;    // of every video packet
    bool timesInOrder = true;  // each video packet's time after the one before
    std::vector<uint8_t> lastFrame;
};

Probe ProbeFile(const fs::path& file) {
    Probe p;
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, file.c_str(), nullptr, nullptr) < 0) return p;
    avformat_find_stream_info(fmt, nullptr);
    p.seconds = fmt->duration / static_cast<double>(AV_TIME_BASE);
    int vi = -1;
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        const AVCodecParameters* par = fmt->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
            vi = static_cast<int>(i);
            p.videoCodec = avcodec_get_name(par->codec_id);
            p.width = par->width;
            p.height = par->height;
        } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            p.audioCodec = avcodec_get_name(par->codec_id);
            p.sampleRate = par->sample_rate;
        }
    }
    if (vi >= 0) {
        const AVCodec* codec = avcodec_find_decoder(fmt->streams[vi]->codecpar->codec_id);
        AVCodecContext* dec = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(dec, fmt->streams[vi]->codecpar);
        avcodec_open2(dec, codec, nullptr);
        AVPacket* pkt = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        auto take = [&] {
            while (avcodec_receive_frame(dec, frame) == 0) {
                ++p.videoFrames;
                p.lastFrame.assign(static_cast<size_t>(frame->width) * frame->height * 4, 0);
                SwsContext* sws = sws_getContext(
                    frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                    frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
                uint8_t* dst[1] = {p.lastFrame.data()};
                int stride[1] = {frame->width * 4};
                sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
                sws_freeContext(sws);
            }
        };
        int64_t lastPts = INT64_MIN;
        while (av_read_frame(fmt, pkt) >= 0) {
            if (pkt->stream_index == vi) {
                p.videoBytes += pkt->size;
                if (pkt->pts <= lastPts) p.timesInOrder = false;
                lastPts = pkt->pts;
                avcodec_send_packet(dec, pkt);
            }
            av_packet_unref(pkt);
            take();
        }
        avcodec_send_packet(dec, nullptr);
        take();
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&dec);
    }
    avformat_close_input(&fmt);
    return p;
}

}  // namespace

TEST(Video, HoldsEveryFrameAndTheMixAndLooksLikeTheFrames) {
    fs::path video = Temp("run.webm"), raw = Temp("run.rgba");
    // A small frame keeps the test quick; the video takes the renderer's size (1280x720 unless
    // --window says otherwise).
    ASSERT_EQ(RunArgs({"--headless", "--autoplay", "--no-prefs", "--seed", "3", "--frames", "30", "--quiet",
                       "--window", "640x360", "--video", video.string(), "--frames-out", raw.string()}),
              0);
    EXPECT_FALSE(fs::exists(video.string() + ".part"));
    Probe p = ProbeFile(video);
    EXPECT_TRUE(p.videoCodec == "vp9" || p.videoCodec == "vp8") << p.videoCodec;
    EXPECT_EQ(p.audioCodec, "opus");
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 360);
    EXPECT_EQ(p.sampleRate, 48000);
    EXPECT_EQ(p.videoFrames, 30);
    EXPECT_NEAR(p.seconds, 0.5, 0.05);

    // The raw stream holds the same frames uncompressed: the video's last picture is the
    // stream's last frame within the losses of YUV 4:2:0 and the encoder (a swapped channel
    // or a shifted frame is far off).
    std::vector<uint8_t> frames = ReadAll(raw);
    const size_t frameBytes = 640 * 360 * 4;
    ASSERT_EQ(frames.size(), 30 * frameBytes);
    ASSERT_EQ(p.lastFrame.size(), frameBytes);
    double diff = 0;
    const uint8_t* last = frames.data() + 29 * frameBytes;
    for (size_t i = 0; i < frameBytes; ++i)
        if (i % 4 != 3) diff += std::abs(static_cast<int>(last[i]) - static_cast<int>(p.lastFrame[i]));
    EXPECT_LT(diff / (640 * 360 * 3), 6.0);
    fs::remove(video);
    fs::remove(raw);
}

// A replay's video (here 1280x720, long enough for every encoder lane to take several
// segments) keeps to the 6 Mbit/s it asks for, frames in order: each lane's encoder numbers
// its own frames without gaps (with gaps its rate control spent 1.7 times the rate).
TEST(Video, AReplaysVideoKeepsItsBitRateAndItsFramesInOrder) {
    const fs::path rec = Temp("rate.json"), video = Temp("rate.webm");
    ASSERT_EQ(RunArgs({"--headless", "--autoplay", "--no-prefs", "--seed", "4", "--frames", "720", "--ads",
                       "off", "--quiet", "--record", rec.string()}),
              0);
    ASSERT_EQ(RunArgs({"--replay", rec.string(), "--video", video.string(), "--quiet"}), 0);
    Probe p = ProbeFile(video);
    ASSERT_GT(p.videoFrames, 600);  // from the run's first touch to the end
    EXPECT_TRUE(p.timesInOrder);
    const double mbits = p.videoBytes * 8.0 / (p.videoFrames / 60.0) / 1e6;
    EXPECT_LT(mbits, 6.0 * 1.25) << mbits << " Mbit/s";
    fs::remove(rec);
    fs::remove(video);
}

// "VIDEO" in the replay list writes the replay's video beside the replay folder while the game
// waits, and the game goes on afterwards.
TEST(Video, TheListExportsAKeptReplay) {
    const fs::path dir = Temp("list");
    fs::remove_all(dir);
    fs::create_directories(dir / "replays");
    ASSERT_EQ(RunArgs({"--headless", "--autoplay", "--no-prefs", "--seed", "2", "--frames", "200", "--ads",
                       "off", "--quiet", "--window", "640x360", "--record",
                       (dir / "replays" / "run-1-1-0.json").string()}),
              0);
    std::ofstream(dir / "prefs.json") << "{}";
    ASSERT_EQ(RunArgs({"--headless", "--ads", "off", "--quiet", "--frames", "30", "--prefs",
                       (dir / "prefs.json").string(), "--click", "btn-portada-replays@5", "--click",
                       "btn-replay-video-0@10", "--dump-state", (dir / "state.json").string()}),
              0);
    Probe p = ProbeFile(dir / "videos" / "run-1-1-0.webm");
    EXPECT_EQ(p.width, 640);
    EXPECT_GT(p.videoFrames, 100);
    EXPECT_NE(ReadAll(dir / "state.json").size(), 0u);  // the game ran its 30 ticks after it
    fs::remove_all(dir);
}

TEST(Video, TheFrameStreamEndsWithTheScreenshotFrame) {
    fs::path raw = Temp("shot.rgba"), png = Temp("shot.png");
    ASSERT_EQ(RunArgs({"--headless", "--no-prefs", "--frames", "3", "--quiet", "--frames-out", raw.string(),
                       "--screenshot", png.string()}),
              0);
    std::vector<uint8_t> frames = ReadAll(raw);
    ASSERT_EQ(frames.size(), 3u * 1280 * 720 * 4);
    platform::Image shot;
    std::string error;
    ASSERT_TRUE(platform::Image::LoadPng(png.string(), shot, error)) << error;
    const uint8_t* last = frames.data() + 2 * 1280 * 720 * 4;
    size_t differing = 0;
    for (size_t i = 0; i < shot.pixels.size(); ++i) {
        const platform::Color32 c = shot.pixels[i];
        if (c.r != last[4 * i] || c.g != last[4 * i + 1] || c.b != last[4 * i + 2]) ++differing;
    }
    EXPECT_EQ(differing, 0u);
    fs::remove(raw);
    fs::remove(png);
}

// The partial file is created afresh: a link planted under its name is removed, never written
// through, and so is the leftover of an export that was killed.
TEST(Video, ThePartialFileNeverFollowsAPlantedLink) {
    fs::path video = Temp("planted.webm"), part = video.string() + ".part", victim = Temp("victim");
    for (bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "a leftover");
        std::ofstream(victim) << "precious";
        fs::remove(part);
        if (link)
            fs::create_symlink(victim, part);
        else
            std::ofstream(part) << "half a video";
        std::string err;
        ASSERT_EQ(RunArgs({"--headless", "--no-prefs", "--quiet", "--frames", "2", "--video", video.string()},
                          &err),
                  0)
            << err;
        std::ifstream in(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
        EXPECT_FALSE(fs::exists(fs::symlink_status(part)));
        EXPECT_GT(fs::file_size(video), 1000u);
        fs::remove(video);
    }
    fs::remove(victim);
}

TEST(Video, AnUnwritablePathIsOneLineAndLeavesNoFile) {
    fs::path dir = Temp("missing-dir");
    for (const std::vector<std::string>& output :
         {std::vector<std::string>{"--video", (dir / "out.webm").string()},
          std::vector<std::string>{"--frames-out", (dir / "f.rgba").string()}}) {
        std::vector<std::string> args{"--headless", "--no-prefs", "--frames", "2"};
        args.insert(args.end(), output.begin(), output.end());
        std::string err;
        EXPECT_EQ(RunArgs(args, &err), 1) << output[0];
        // The run's own warnings (no songs beside the test) aside, one error line says why.
        std::vector<std::string> errors;
        std::istringstream lines(err);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("ticles error: ", 0) == 0 || line.rfind("ticles: ", 0) == 0)
                errors.push_back(line);
        ASSERT_EQ(errors.size(), 1u) << err;
        EXPECT_NE(errors[0].find("cannot write"), std::string::npos) << errors[0];
        EXPECT_FALSE(fs::exists(dir));
    }
}
