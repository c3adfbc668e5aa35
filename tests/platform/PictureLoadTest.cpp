// Pictures: the PNG decoder gives the bytes stb_image gives for every kind
// of PNG, and pictures decoded ahead on worker threads make the same
// textures as pictures read when asked for.
#include <gtest/gtest.h>
#include <png.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/GameConsole.h"
#include "platform/Content.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"

namespace {

namespace fs = std::filesystem;

// The process id keeps two test runs at the same time apart, and the name keeps the tests of one
// run apart. A folder left by an earlier process with the same id is emptied first.
fs::path TempDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("aldrene-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A w x h picture whose every byte differs from its neighbours'.
std::vector<uint8_t> Pattern(int w, int h, int channels) {
    std::vector<uint8_t> px(size_t(w) * h * channels);
    // Neighbours differ by 7, or by 8 where i / 13 steps up: byte 12 is 84 and byte 13 is 92. The
    // uneven step keeps rows from simply repeating.
    for (size_t i = 0; i < px.size(); i++) px[i] = uint8_t(i * 7 + i / 13);
    return px;
}

// Writes a PNG through libpng's low-level writer, which covers what the
// content tool's writer never makes: palettes, 16-bit channels, interlacing.
void WritePng(const fs::path& path, int w, int h, int colorType, int depth, bool interlaced) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, so it must be set before the first call
    // that writes.
    if (setjmp(png_jmpbuf(png))) FAIL() << "libpng could not write " << path;
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, depth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> palette(16);
        std::vector<png_byte> alpha(16);
        for (int i = 0; i < 16; i++) {
            palette[i] = {png_byte(i * 16), png_byte(255 - i * 9), png_byte(i * 5)};
            // Alpha runs from 0 to 15 x 17 = 255, so the palette holds clear, partly clear and
            // solid colours, and a decoder that ignores tRNS gives other bytes.
            alpha[i] = png_byte(i * 17);
        }
        png_set_PLTE(png, info, palette.data(), 16);
        png_set_tRNS(png, info, alpha.data(), 16, nullptr);
    }
    png_write_info(png, info);
    const int channels = colorType == PNG_COLOR_TYPE_RGBA ? 4 : colorType == PNG_COLOR_TYPE_RGB ? 3
                         : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    // Rounded up to whole bytes, since a row may end inside one: 37 pixels of 2-bit grey are 74
    // bits, which take 10 bytes.
    const size_t rowBytes = (size_t(w) * channels * depth + 7) / 8;
    // The packed row length is passed as the width with one channel, so the pattern fills raw row
    // bytes whatever the pixel format.
    std::vector<uint8_t> px = Pattern(int(rowBytes), h, 1);
    // At depth 4 each half byte is already 0 to 15 and fits the 16 entries. At depth 8 the whole
    // byte is the index and has to be cut down to that range.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        for (uint8_t& b : px) b &= depth == 4 ? 0xFF : 0x0F;   // indexes within the palette
    std::vector<png_bytep> rows(h);
    for (int y = 0; y < h; y++) rows[y] = px.data() + y * rowBytes;
    // Takes all rows at once, which lets libpng make the interlacing passes itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// The reference decoder. It always asks for four channels, whatever the file holds, and returns an
// empty vector when stb_image cannot read the file.
std::vector<uint8_t> StbPixels(const fs::path& path, int& w, int& h) {
    int channels = 0;
    stbi_uc* p = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!p) return {};
    std::vector<uint8_t> out(p, p + size_t(w) * h * 4);
    stbi_image_free(p);
    return out;
}

TEST(PictureDecode, EveryKindOfPngGivesTheBytesStbImageGives) {
    const fs::path dir = TempDir("pngkinds");
    struct Kind {
        const char* name;
        int colorType, depth;
        bool interlaced;
    };
    const Kind kinds[] = {
        {"rgba8", PNG_COLOR_TYPE_RGBA, 8, false},      {"rgb8", PNG_COLOR_TYPE_RGB, 8, false},
        {"grey8", PNG_COLOR_TYPE_GRAY, 8, false},      {"greyalpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        {"grey2", PNG_COLOR_TYPE_GRAY, 2, false},      {"palette4", PNG_COLOR_TYPE_PALETTE, 4, false},
        {"palette8", PNG_COLOR_TYPE_PALETTE, 8, false}, {"rgba16", PNG_COLOR_TYPE_RGBA, 16, false},
        {"grey16", PNG_COLOR_TYPE_GRAY, 16, false},    {"rgba8-interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const fs::path file = dir / (std::string(k.name) + ".png");
        // Neither 37 nor 23 is a multiple of 8, so packed rows end inside a byte and the
        // interlacing passes come out uneven.
        WritePng(file, 37, 23, k.colorType, k.depth, k.interlaced);
        int sw = 0, sh = 0;
        std::vector<uint8_t> expected = StbPixels(file, sw, sh);
        // Without a reference picture the byte comparison below would compare nothing and pass.
        ASSERT_FALSE(expected.empty());
        DecodedImage got = DecodeImageFile(file.string());
        ASSERT_TRUE(got);
        ASSERT_EQ(got.width, sw);
        ASSERT_EQ(got.height, sh);
        // The size and the non-null result were asserted first, because this reads width x height
        // x 4 bytes from the pointer.
        EXPECT_EQ(std::vector<uint8_t>(got.pixels.get(), got.pixels.get() + expected.size()), expected);
    }
    fs::remove_all(dir);
}

TEST(PictureDecode, DamagedChecksumsAndOtherFormatsStillReadAndJunkDoesNot) {
    const fs::path dir = TempDir("pngdamage");
    std::vector<uint8_t> px = Pattern(9, 5, 4);
    ASSERT_NE(stbi_write_png((dir / "ok.png").c_str(), 9, 5, 4, px.data(), 9 * 4), 0);
    // The last byte of the image data's checksum, just before the end chunk.
    std::vector<char> bytes;
    {
        std::ifstream in(dir / "ok.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 13u);
    // The end chunk is 12 bytes: 4 for its length, 4 for its type and 4 for its checksum. The 13th
    // byte from the end is therefore the last of the previous chunk's checksum, and XOR with a
    // non-zero value is sure to change it.
    bytes[bytes.size() - 13] ^= 0x5A;
    // The stream is a temporary, so the file is closed by the end of this statement and complete
    // before it is read.
    std::ofstream(dir / "crc.png", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    // A picture that is no PNG at all under a PNG's name, which the game read before.
    ASSERT_NE(stbi_write_bmp((dir / "bmp.png").c_str(), 9, 5, 4, px.data()), 0);
    // The signature is a valid PNG one, so the failure has to come from what follows it and not
    // from the file type check.
    std::ofstream(dir / "junk.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture";
    std::ofstream(dir / "empty.png", std::ios::binary);

    for (const char* name : {"crc.png", "bmp.png"}) {
        SCOPED_TRACE(name);
        int w = 0, h = 0;
        std::vector<uint8_t> expected = StbPixels(dir / name, w, h);
        // Four channels of 9 x 5 pixels make 180 bytes, so stb_image itself must have read both
        // files in full.
        ASSERT_EQ(expected.size(), px.size());
        DecodedImage got = DecodeImageFile((dir / name).string());
        ASSERT_TRUE(got);
        EXPECT_EQ(std::vector<uint8_t>(got.pixels.get(), got.pixels.get() + px.size()), expected);
    }
    // missing.png is never written; a file that cannot be opened must give the same empty result
    // as one that cannot be decoded.
    for (const char* name : {"junk.png", "empty.png", "missing.png"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(DecodeImageFile((dir / name).string()));
    }
    fs::remove_all(dir);
}

// A content folder of pictures and the null backend, whose textures keep their pixels.
struct PrefetchFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        root = TempDir("prefetch");
        for (int i = 0; i < COUNT; i++) {
            std::vector<uint8_t> px = Pattern(40 + i, 30, 4);
            // The first byte carries the picture's number, and the widths run from 40 to 51, so a
            // texture made from the wrong picture is noticed by size and by content.
            px[0] = uint8_t(i);
            fs::create_directories(root / "gfx");
            ASSERT_NE(stbi_write_png((root / "gfx" / Name(i)).c_str(), 40 + i, 30, 4, px.data(), (40 + i) * 4), 0);
        }
    }
    void TearDown() override {
        Platform::Shutdown();
        fs::remove_all(root);
    }
    static std::string Name(int i) { return "pic" + std::to_string(i) + ".png"; }
    // Asset names leave out the extension that the files on disk have; the content manager has to
    // find it.
    static std::string Asset(int i) { return "gfx/pic" + std::to_string(i); }
    static constexpr int COUNT = 12;
    fs::path root;
};

TEST_F(PrefetchFixture, PicturesDecodedAheadMakeTheTexturesAReadMakes) {
    // Two managers on the same folder: one reads each picture when asked, the other decodes ahead,
    // and their textures are compared.
    ContentManager plain(root.string()), ahead(root.string());
    std::vector<std::string> names;
    for (int i = 0; i < COUNT; i++) names.push_back(Asset(i));
    names.push_back("gfx/absent");
    ahead.PrefetchPictures(names);
    ahead.PrefetchPictures(names);   // asking again queues nothing twice
    NullVideo* video = GetNullVideo();
    // Taken in another order than queued: the last one before its turn.
    for (int i : {COUNT - 1, 0, 1, 5, 2, 3, 4, 6, 7, 8, 9, 10}) {
        SCOPED_TRACE(i);
        Texture2D* a = plain.LoadTexture(Asset(i));
        Texture2D* b = ahead.LoadTexture(Asset(i));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Width, 40 + i);
        EXPECT_EQ(video->ReadTexture(b->Handle(), b->Width, b->Height),
                  video->ReadTexture(a->Handle(), a->Width, a->Height));
        // A second request returns the same texture object and does not decode or upload again.
        EXPECT_EQ(ahead.LoadTexture(Asset(i)), b);   // made once
    }
    // A missing picture fails as a read fails, with its line.
    Platform::SetLogSink([](std::string_view) {});
    // The log sink is replaced by an empty one around this call so the expected failure line does
    // not clutter the test output, then put back.
    EXPECT_EQ(ahead.LoadTexture("gfx/absent"), nullptr);
    Platform::SetLogSink(GameConsole::WriteLine);
    // What no one takes is dropped when the prefetch stops; it can start again.
    ahead.PrefetchPictures({"gfx/pic11"});
    // The picture just queued may be waiting, in work or finished when this runs; the steps after
    // it must work in each case.
    ahead.StopPrefetch();
    ahead.PrefetchPictures({Asset(COUNT - 1)});
    // DecodePicture is called directly because this manager already made a texture for the last
    // picture, and LoadTexture would just return that one.
    DecodedImage again = ahead.DecodePicture(Asset(COUNT - 1));
    ASSERT_TRUE(again);
    EXPECT_EQ(again.pixels.get()[0], COUNT - 1);
}

TEST_F(PrefetchFixture, PicturesDecodedOnTheContentThreadUploadOnTheMainThreadInTheirOrder) {
    ContentManager content(root.string());
    std::vector<std::string> names;
    for (int i = 0; i < COUNT; i++) names.push_back(Asset(i));
    std::vector<Texture2D*> made;
    // Tells the main thread when to stop draining the queue. The vector of textures is read only
    // after the join, so it needs no lock of its own.
    std::atomic<bool> done{false};
    std::thread loader([&] {
        content.PrefetchPictures(names);
        // Loads one after another on this thread, so the uploads are asked for in name order even
        // if the decoding finishes in another.
        for (const std::string& n : names) made.push_back(content.LoadTexture(n));
        done = true;
    });
    while (!done) Platform::DrainMainThreadQueue();
    loader.join();
    ASSERT_EQ(made.size(), size_t(COUNT));
    // Made in the order asked for: handles rise with it.
    for (int i = 0; i < COUNT; i++) {
        ASSERT_NE(made[i], nullptr);
        if (i > 0) {
            // Relies on the null backend giving each new texture a higher handle than the last,
            // which makes handles a record of the upload order.
            EXPECT_GT(made[i]->Handle(), made[i - 1]->Handle());
        }
    }
}

}  // namespace
