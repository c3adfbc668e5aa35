/*
 * Tests the texture sheets from their catalog file to the quads they draw. The catalog tests
 * write, hand-build and damage the binary format in memory. The fixture tests put a small catalog
 * with PNG pictures into a temporary folder and follow a sheet through loading: a draw or IsLoaded
 * call asks for it, a worker thread reads it, and the main-thread queue has to be drained before
 * it counts as loaded. Sheets, loader flags and storage state are static and shared, so setup and
 * teardown reset them in a fixed order. The rest checks culling, pivots, shared pages and the
 * shipped content.
 */
#include <gtest/gtest.h>

#include "support/ByteFixture.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include <stb_image_write.h>

#include "platform/Content.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"
#include "core/GameConsole.h"
#include "gfx/SpriteTools.h"
#include "shell/StorageJobMgr.h"
#include "gfx/Textures.h"

namespace fs = std::filesystem;

namespace {

// Sets present by hand, because a default-made cell counts as absent.
XTexture::Cell MakeCell(std::string name, Rectangle r, Vector2 origin, int flags = 0, int charRef = 0) {
    XTexture::Cell c;
    c.present = true;
    c.name = std::move(name);
    c.srcRect = r;
    c.origin = origin;
    c.flags = flags;
    c.char_ref = charRef;
    return c;
}

// One sheet of every type, absent cells among them.
std::vector<Textures::SheetRecord> SampleCatalog() {
    std::vector<Textures::SheetRecord> sheets;
    for (int type = 0; type <= 6; ++type) {
        Textures::SheetRecord s;
        s.name = "sheet" + std::to_string(type);
        s.type = type;
        // Flags and char_ref are multiples of 7 and 11 by type, so a value read into the wrong
        // field or from the wrong sheet shows up. Type 4, for example, carries 28 and 44.
        s.cells.push_back(MakeCell("a", {1, 2, 3, 4}, {5.5f, -6.25f}, 7 * type, 11 * type));
        s.cells.push_back(XTexture::Cell{});
        // The accented letters take two bytes each in UTF-8, so a length counted in characters
        // would shift every field after the name.
        s.cells.push_back(MakeCell("\xC3\xA9t\xC3\xA9", {0, 0, 64, 32}, {32, 16}, 3, 4));
        sheets.push_back(s);
    }
    return sheets;
}

TEST(TexturesCatalog, RoundTrip) {
    auto sheets = SampleCatalog();
    RecordWriter w;
    Textures::WriteCatalog(w, sheets);
    RecordReader r(w.Bytes(), "catalog");
    std::vector<Textures::SheetRecord> back;
    ASSERT_TRUE(Textures::ReadCatalog(r, back)) << r.Error();
    // Bytes left over would mean that the writer stored a field the reader does not know.
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(back.size(), sheets.size());
    for (size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE(sheets[i].name);
        int type = sheets[i].type;
        EXPECT_EQ(back[i].name, sheets[i].name);
        EXPECT_EQ(back[i].type, type);
        ASSERT_EQ(back[i].cells.size(), 3u);
        EXPECT_FALSE(back[i].cells[1].present);
        const XTexture::Cell& c = back[i].cells[0];
        EXPECT_EQ(c.name, "a");
        EXPECT_EQ(c.srcRect, (Rectangle{1, 2, 3, 4}));
        EXPECT_FLOAT_EQ(c.origin.Y, -6.25f);
        // char_ref only on clothing sheets; flags on clothing, map and body-part sheets.
        EXPECT_EQ(c.char_ref, type == XTexture::TYPE_CLOTHES ? 11 * type : 0);
        // A field that a type does not store comes back as 0, whatever the cell held. Type 3 is
        // written with flags of 21 and must read 0, while type 4 must give its 28 back.
        bool hasFlags = type == 1 || type == 2 || type == 4;
        EXPECT_EQ(c.flags, hasFlags ? 7 * type : 0);
        EXPECT_EQ(back[i].cells[2].name, "\xC3\xA9t\xC3\xA9");
    }
}


// Builds the bytes without the writer, since a round trip would still pass if writer and reader
// shared the same wrong layout.
TEST(TexturesCatalog, HandBuiltFile) {
    Bytes f;
    // The file opens with the number of sheets. Each sheet is then a name, a type, a cell count
    // and its cells.
    f.I32(2);
    // A clothing sheet: absent cell, then a cell with char_ref before the flags.
    f.Str("boots").I32(1).I32(2);
    // An absent cell is this single zero byte, and the next cell follows directly.
    f.U8(0);
    // A present cell is the byte 1, the name, the rectangle as x, y, width and height, the origin
    // as two floats, then char_ref and flags where the type has them.
    f.U8(1).Str("left").I32(10).I32(20).I32(30).I32(40).F32(25.f).F32(59.5f).I32(9).I32(6);
    // An interface sheet: neither char_ref nor flags.
    f.Str("hud").I32(0).I32(1);
    f.U8(1).Str("x").I32(0).I32(0).I32(8).I32(8).F32(4.f).F32(4.f);

    RecordReader r(f.b, "hand");
    std::vector<Textures::SheetRecord> s;
    ASSERT_TRUE(Textures::ReadCatalog(r, s)) << r.Error();
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].name, "boots");
    EXPECT_EQ(s[0].type, XTexture::TYPE_CLOTHES);
    ASSERT_EQ(s[0].cells.size(), 2u);
    EXPECT_FALSE(s[0].cells[0].present);
    EXPECT_EQ(s[0].cells[1].name, "left");
    EXPECT_EQ(s[0].cells[1].srcRect, (Rectangle{10, 20, 30, 40}));
    EXPECT_FLOAT_EQ(s[0].cells[1].origin.X, 25.f);
    EXPECT_FLOAT_EQ(s[0].cells[1].origin.Y, 59.5f);
    EXPECT_EQ(s[0].cells[1].char_ref, 9);
    EXPECT_EQ(s[0].cells[1].flags, 6);
    EXPECT_EQ(s[1].name, "hud");
    EXPECT_EQ(s[1].cells[0].srcRect.Width, 8);
}

TEST(TexturesCatalog, DamagedCatalogsAreRefused) {
    RecordWriter w;
    Textures::WriteCatalog(w, SampleCatalog());
    const auto& good = w.Bytes();
    // Every truncation of a valid file is refused.
    for (size_t len = 0; len < good.size(); ++len) {
        // The lengths run from an empty file to one byte short of the whole, so some cuts fall
        // neatly between two records. There only the promised counts tell that something is
        // missing.
        RecordReader r(std::vector<uint8_t>(good.begin(), good.begin() + len), "cut");
        std::vector<Textures::SheetRecord> s;
        EXPECT_FALSE(Textures::ReadCatalog(r, s)) << "length " << len;
    }
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Each entry spoils one field. A count of 0x7fffffff with hardly any bytes behind it must be
    // refused rather than used to reserve room, and a name length of 100 has just 8 bytes left to
    // read from.
    Case cases[] = {
        {"negative sheet count", Bytes().I32(-1)},
        {"absurd sheet count", Bytes().I32(0x7fffffff).Str("a").I32(0).I32(0)},
        {"absurd cell count", Bytes().I32(1).Str("a").I32(0).I32(0x7ffffff0).U8(0).U8(0)},
        {"negative cell count", Bytes().I32(1).Str("a").I32(0).I32(-5)},
        {"negative cell width",
         Bytes().I32(1).Str("a").I32(0).I32(1).U8(1).Str("c").I32(0).I32(0).I32(-4).I32(4).F32(0).F32(0)},
        {"string longer than the file", Bytes().I32(1).U8(100).I32(0).I32(0)},
    };
    for (Case& c : cases) {
        RecordReader r(c.bytes.b, c.name);
        std::vector<Textures::SheetRecord> s;
        EXPECT_FALSE(Textures::ReadCatalog(r, s)) << c.name;
        // The reader itself must be left in the failed state too, not just the return value.
        EXPECT_FALSE(r.Ok()) << c.name;
    }
}

// A content folder with a small catalog and its pictures, on the null backend.
struct SheetFixture : ::testing::Test {
    fs::path root;
    std::unique_ptr<ContentManager> content;

    void SetUp() override {
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        SpriteTools::Init();
        // A busy flag or pause left in the storage state would keep every sheet from loading on
        // demand.
        StorageJobMgr::Reset();
        // Process id and test name together keep tests that run side by side out of each other's
        // folders.
        root = fs::temp_directory_path() /
               ("aldrene-sheets-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process id may have left files behind.
        fs::remove_all(root);
        fs::create_directories(root / "gfx");
        fs::create_directories(root / "texturesheet" / "data");

        // One sheet for each way of loading: a shared sheet and a map sheet at start, clothing on
        // first use, and one whose picture does not exist. Their order fixes indices 0 to 3.
        std::vector<Textures::SheetRecord> sheets(4);
        sheets[0] = {"sprites", XTexture::TYPE_NORMAL, {MakeCell("dot", {0, 0, 16, 16}, {8, 8})}};
        sheets[1] = {"boots", XTexture::TYPE_CLOTHES, {MakeCell("left", {16, 0, 16, 32}, {20, 30})}};
        sheets[2] = {"missing", XTexture::TYPE_CHAR, {MakeCell("arm", {0, 0, 8, 8}, {4, 4})}};
        sheets[3] = {"scenery", XTexture::TYPE_MAP, {MakeCell("rock", {0, 0, 32, 32}, {16, 16})}};
        RecordWriter w;
        Textures::WriteCatalog(w, sheets);
        ASSERT_TRUE(w.SaveAtomically((root / Textures::CATALOG_PATH).string()));
        // No picture is written for the sheet called missing, and the failure tests rely on that.
        for (const char* name : {"sprites", "boots", "scenery"}) {
            std::vector<uint8_t> px(32 * 32 * 4, 255);
            ASSERT_TRUE(stbi_write_png((root / "gfx" / (std::string(name) + ".png")).c_str(), 32, 32, 4, px.data(),
                                       32 * 4));
        }
        content = std::make_unique<ContentManager>(root.string());
        // The two names become the cells of an extra sheet that Init appends after the catalog's
        // own.
        ASSERT_TRUE(Textures::Init(content.get(), {"hero", "knight"}));
    }
    void TearDown() override {
        // This switch is static, so a test that turned it on must not leave it on for the next.
        Textures::loadOnRequest = false;
        // Sheets go before the content manager that loaded their pictures, and both before the
        // platform that owns the textures.
        Textures::Reset();
        StorageJobMgr::Reset();
        content.reset();
        SpriteTools::Reset();
        Platform::Shutdown();
        fs::remove_all(root);
    }

    // An unknown name yields index 0, so a misspelt one gives the first sheet and not null.
    XTexture* Sheet(const char* name) { return Textures::Get(Textures::GetTextureIdx(name)); }

    // Sprites submitted by one pass of draw calls.
    long long CountDrawn(const std::function<void()>& draws) {
        // The backend's counter only runs upward, so the draws are the difference, taken after End
        // has submitted the batch.
        long long before = GetNullVideo()->spriteCount;
        SpriteTools::BeginAlpha();
        draws();
        SpriteTools::End();
        return GetNullVideo()->spriteCount - before;
    }

    // Pumps the main-thread queue (the picture upload) until the sheet settles.
    void WaitLoaded(XTexture* t) {
        // Ends once the sheet is loaded or failed. A sheet that nobody asked for has neither flag
        // set and would use up all 10000 rounds, at least ten seconds, so ask for it first.
        for (int i = 0; i < 10000 && (t->isLoading || !t->isLoaded) && !t->failed; ++i) {
            Platform::DrainMainThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(SheetFixture, InitLoadsByTypeAndAddsChars) {
    // Four sheets from the catalog plus the appended one for the characters.
    ASSERT_EQ(Textures::tex.size(), 5u);
    EXPECT_TRUE(Sheet("sprites")->isLoaded);    // named shared effect sheet
    EXPECT_TRUE(Sheet("scenery")->isLoaded);    // map sheets load at start
    EXPECT_FALSE(Sheet("boots")->isLoaded);     // clothing waits for first use
    EXPECT_FALSE(Sheet("boots")->isLoading);
    EXPECT_FALSE(Sheet("missing")->isLoaded);

    XTexture* chars = Textures::tex[4].get();
    EXPECT_EQ(Textures::GetTextureIdx("chars"), 4);
    EXPECT_EQ(chars->type, XTexture::TYPE_CHARACTER);
    ASSERT_EQ(chars->CellCount(), 2);
    EXPECT_EQ(chars->cell[1].name, "knight");
    EXPECT_EQ(chars->GetSpriteRect(0), (Rectangle{0, 0, 200, 400}));
    // The isLoaded field only reports, while the IsLoaded() call also starts a load where one is
    // due. For this sheet the call must answer no and start nothing.
    EXPECT_FALSE(chars->IsLoaded());
    EXPECT_FALSE(chars->isLoading);

    // The name is asked for twice but may be logged only once, as a lookup in a draw would
    // otherwise fill the console every frame.
    GameConsole::StartCapture();
    EXPECT_EQ(Textures::GetTextureIdx("nope"), 0);
    EXPECT_EQ(Textures::GetTextureIdx("nope"), 0);
    std::string log = GameConsole::StopCapture();
    EXPECT_EQ(log, "Unknown texture sheet: nope\n");
}

TEST_F(SheetFixture, LoaderDrawsNothingUntilLoadedThenDraws) {
    XTexture* boots = Sheet("boots");
    Vector2 at{100, 100};
    EXPECT_EQ(CountDrawn([&] { boots->Draw(at, 0, {1, 1}, 0, 1, 1, 1, 1); }), 0);
    // Either flag will do, as the point is that the draw itself asked for the load.
    EXPECT_TRUE(boots->isLoading || boots->isLoaded);
    WaitLoaded(boots);
    ASSERT_TRUE(boots->isLoaded);
    EXPECT_FALSE(boots->isLoading);
    // The shared flag has to be down again too, not just the sheet's own.
    EXPECT_FALSE(Textures::loading);
    EXPECT_EQ(CountDrawn([&] {
                  // A rotation that is not a number must still give one sprite, so of these three
                  // draws exactly one counts.
                  boots->Draw(at, 0, {1, 1}, NAN, 1, 1, 1, 1);
                  boots->Draw(at, -1, {1, 1}, 0, 1, 1, 1, 1);   // negative cell: nothing
                  boots->Draw(at, 1, {1, 1}, 0, 1, 1, 1, 1);    // past the end: nothing
              }),
              1);
}

// Tests that play frames ask for a sheet to be in before the first draw that
// wants it returns, so what a frame draws never depends on the loader's pace.
TEST_F(SheetFixture, ASheetAskedToLoadOnRequestIsInWhenTheFirstDrawReturns) {
    // With this set the load is finished inside the draw call, so there is no WaitLoaded and the
    // very first draw already counts one sprite.
    Textures::loadOnRequest = true;
    EXPECT_EQ(CountDrawn([&] { Sheet("boots")->Draw({100, 100}, 0, {1, 1}, 0, 1, 1, 1, 1); }), 1);
    EXPECT_TRUE(Sheet("boots")->isLoaded);
    // Capturing keeps the expected error message out of the test's output.
    GameConsole::StartCapture();
    EXPECT_FALSE(Sheet("missing")->IsLoaded()) << "a picture that cannot be read still fails";
    EXPECT_TRUE(Sheet("missing")->failed);
    GameConsole::StopCapture();
}

TEST_F(SheetFixture, LoaderFailureIsMarkedAndNotRetried) {
    XTexture* missing = Sheet("missing");
    GameConsole::StartCapture();
    // This first question starts the load, which can then only fail.
    EXPECT_FALSE(missing->IsLoaded());
    WaitLoaded(missing);
    EXPECT_TRUE(missing->failed);
    EXPECT_FALSE(missing->isLoading);
    EXPECT_FALSE(Textures::loading);
    // Asking again must leave the sheet failed, without a new load.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(missing->IsLoaded());
    EXPECT_FALSE(missing->isLoading);
    // If one of those questions had started a retry after all, its message must be in the log
    // before the capture ends. The single line expected below depends on this.
    Textures::WaitForLoaders();
    std::string log = GameConsole::StopCapture();
    EXPECT_EQ(log, "Cannot load texture gfx/missing\n");
}

TEST_F(SheetFixture, StorageJobBlocksLoader) {
    XTexture* boots = Sheet("boots");
    // No load starts while a job runs or during the pause after a config write.
    StorageState::busy = true;
    // The request is turned down outright here, so isLoading stays false and the sheet has to be
    // asked for again later.
    EXPECT_FALSE(boots->IsLoaded());
    EXPECT_FALSE(boots->isLoading);
    StorageState::busy = false;
    // A pause above zero blocks just as a running job does.
    StorageState::timeOut = 1;
    EXPECT_FALSE(boots->IsLoaded());
    EXPECT_FALSE(boots->isLoading);
    StorageState::timeOut = 0;

    // A started loader waits while a job works on files.
    StorageState::jobWorking = true;
    // Unlike the two cases above, the request is accepted and isLoading goes up, but the worker
    // holds back until the job is done.
    EXPECT_FALSE(boots->IsLoaded());
    EXPECT_TRUE(boots->isLoading);
    // About 200 ms with the queue drained, enough for a worker that ignored the job to finish and
    // be noticed.
    for (int i = 0; i < 200; ++i) {
        Platform::DrainMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(boots->isLoaded);
    // The shared flag stands for reading in progress, so it stays down while the accepted request
    // only waits.
    EXPECT_FALSE(Textures::loading);
    StorageState::jobWorking = false;
    // No new request is made: the waiting load goes on by itself once the job has ended.
    WaitLoaded(boots);
    EXPECT_TRUE(boots->isLoaded);
}

TEST_F(SheetFixture, MirroredCellFarOffScreenIsCulled) {
    XTexture* sprites = Sheet("sprites");
    ASSERT_TRUE(sprites->IsLoaded());
    int w = Platform::Device().BackBufferWidth();
    struct Case {
        Vector2 at;
        long long flipped;
    };
    const Case cases[] = {
        {{100, 100}, 1},
        {{-5000, 100}, 0},
        {{100, -5000}, 0},
        {{float(w) + 5000, 100}, 0},
        {{-10, 100}, 1},   // partly on screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.X);
        // Only the mirrored draw leaves out sprites far outside the view.
        EXPECT_EQ(CountDrawn([&] { sprites->DrawFlipped(c.at, 0, {1, 1}, 0, 1, 1, 1, 1); }), c.flipped);
        // The plain draw submits its sprite at all of these places, even 5000 px outside, so the
        // two must not be expected to count alike.
        EXPECT_EQ(CountDrawn([&] { sprites->Draw(c.at, 0, {1, 1}, 0, 1, 1, 1, 1); }), 1);
    }
}

}  // namespace

namespace {

// The catalog the content tool ships: every sheet the start-up draws from is
// there, loads at start, and the logo has all its pieces.
TEST(TexturesShipped, StartUpSheetsLoadAtStart) {
    ASSERT_TRUE(Platform::Init(BackendKind::Null));
    {
        // The block ends the content manager's life before Platform::Shutdown, while the backend
        // behind its textures still exists.
        ContentManager content("Content");
        ASSERT_TRUE(Textures::Init(&content, {}));
        for (const char* name : {"sprites", "swooshes", "logosegs", "smashables", "smashbits"}) {
            SCOPED_TRACE(name);
            // Asserted before the lookup, because an unknown name would give index 0 and the
            // checks would then pass or fail on some other sheet.
            ASSERT_TRUE(Textures::HasTexture(name));
            XTexture* t = Textures::Get(Textures::GetTextureIdx(name));
            EXPECT_TRUE(t->isLoaded);
            EXPECT_GT(t->CellCount(), 0);
            for (int i = 0; i < t->CellCount(); ++i) {
                Rectangle r = t->GetSpriteRect(i);
                if (!t->HasCell(i))
                    continue;
                // A cell may touch the picture's right or bottom edge but not cross it, or it
                // would sample pixels that are not its own.
                EXPECT_LE(r.X + r.Width, t->GetTexture()->Width) << "cell " << i;
                EXPECT_LE(r.Y + r.Height, t->GetTexture()->Height) << "cell " << i;
            }
        }
        EXPECT_EQ(Textures::Get(Textures::GetTextureIdx("logosegs"))->CellCount(), 19);
        Textures::Reset();
    }
    Platform::Shutdown();
}

}  // namespace

namespace {

// Linux lists every thread of the process, the main one included, as an entry in this folder.
int ProcessThreads() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/task")) n++;
    return n;
}

}  // namespace

TEST_F(SheetFixture, HundredsOfSheetsOnDemandShareOneLoaderThread) {
    constexpr int SHEETS = 300;
    std::vector<Textures::SheetRecord> sheets;
    for (int i = 0; i < SHEETS; ++i) {
        std::string name = "cloth" + std::to_string(i);
        // Clothing is the type that waits for its first use, so Init loads none of these and all
        // 300 go through the worker.
        sheets.push_back({name, XTexture::TYPE_CLOTHES, {MakeCell("c", {0, 0, 4, 4}, {2, 2})}});
        fs::copy_file(root / "gfx" / "boots.png", root / "gfx" / (name + ".png"));
    }
    RecordWriter w;
    Textures::WriteCatalog(w, sheets);
    // Replaces the fixture's catalog on disk. The second Init then reads this one, after which
    // index 0 is cloth0.
    ASSERT_TRUE(w.SaveAtomically((root / Textures::CATALOG_PATH).string()));
    ASSERT_TRUE(Textures::Init(content.get()));

    // The first load starts the worker (and any helper thread of the tools
    // watching the test); from then on the count must not grow.
    Textures::tex[0]->IsLoaded();
    WaitLoaded(Textures::tex[0].get());
    ASSERT_TRUE(Textures::tex[0]->isLoaded);
    // Taken with the worker already running, so any later rise means an additional thread.
    const int before = ProcessThreads();
    int most = before, loaded = 0;
    // Each round stands for a frame: ask for every sheet, then upload what has arrived. The count
    // starts at zero each time, so it is the number loaded now and not a running sum. The cap of
    // 50000 rounds stops a stuck loader after ten seconds or more.
    for (int frame = 0; frame < 50000 && loaded < SHEETS; ++frame) {
        loaded = 0;
        for (int i = 0; i < SHEETS; ++i) loaded += Textures::tex[i]->IsLoaded() ? 1 : 0;
        // Sampled right after the requests, when a thread for each sheet would still be alive.
        most = std::max(most, ProcessThreads());
        EXPECT_LE(Textures::LoaderThreads(), 1);
        Platform::DrainMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(loaded, SHEETS);
    EXPECT_LE(most - before, 0);
}

TEST_F(SheetFixture, MissingPictureOfASheetLoadedAtStartFailsInit) {
    // Map sheets load during Init, so their missing picture stops the start. A sheet loaded on
    // demand is only marked as failed.
    fs::remove(root / "gfx" / "scenery.png");
    ContentManager fresh(root.string());   // nothing cached from the fixture's start
    GameConsole::StartCapture();
    EXPECT_FALSE(Textures::Init(&fresh));
    GameConsole::StopCapture();
    // The message is read after Reset on purpose or not, but it does survive it, and the check
    // below needs that.
    Textures::Reset();
    EXPECT_NE(Textures::initError.find("\"gfx/scenery\""), std::string::npos) << Textures::initError;
}

// A cell's pivot is its origin less the rectangle's corner, even when the
// origin lies off the rectangle; mirrored, the pivot mirrors within the cell.
TEST_F(SheetFixture, PivotOffTheCellPlacesPlainAndMirroredDraws) {
    XTexture* sprites = Sheet("sprites");
    ASSERT_TRUE(sprites->IsLoaded());
    // The pivot becomes (40 - 16, 30 - 0) = (24, 30), so a plain draw at 100 spans x from 76 to 92
    // and y from 70 to 102.
    sprites->cell[0].srcRect = {16, 0, 16, 32};
    sprites->cell[0].origin = {40, 30};   // 24 px right of the cell's left edge, 8 px past its right
    NullVideo* video = GetNullVideo();
    struct Case {
        const char* name;
        bool mirrored;
        float left, right, uAtLeft;   // quad edges and the u drawn at its left edge
    };
    // Mirrored within a 16 px cell the pivot is 16 - 24 = -8, so the quad starts 8 px right of the
    // draw point and spans 108 to 124. Its left edge then shows the cell's right edge, u = 32 /
    // 32, where the plain draw shows 16 / 32.
    const Case cases[] = {
        {"plain", false, 100 - 24, 100 - 24 + 16, 16 / 32.f},
        {"mirrored", true, 100 + 8, 100 + 8 + 16, 32 / 32.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        video->record.clear();
        video->recording = true;
        CountDrawn([&] {
            if (c.mirrored)
                sprites->DrawFlipped({100, 100}, 0, {1, 1}, 0, 1, 1, 1, 1);
            else
                sprites->Draw({100, 100}, 0, {1, 1}, 0, 1, 1, 1, 1);
        });
        video->recording = false;
        ASSERT_EQ(video->record.size(), 1u);
        const auto& v = video->record[0].vertices;
        ASSERT_EQ(v.size(), 4u);
        // The extremes are collected from all four corners, so the test does not depend on the
        // order in which the batch emits them.
        float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y, uLeft = -1;
        for (const auto& q : v) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        // u as a part of the sheet's own picture (a sheet on a shared page is
        // a region of it).
        const Texture2D* t = sprites->GetTexture();
        // On a shared page u counts along the page, so it is turned back into the sheet's own
        // share. With a page 1024 wide and the sheet at x = 64, a u of 80 / 1024 gives (80 - 64) /
        // 32 = 0.5.
        for (const auto& q : v)
            if (q.x == minX)
                uLeft = t->Page() ? (q.u * float(t->Page()->Width) - float(t->PageX())) / float(t->Width) : q.u;
        EXPECT_FLOAT_EQ(minX, c.left);
        EXPECT_FLOAT_EQ(maxX, c.right);
        EXPECT_FLOAT_EQ(minY, 100 - 30);
        EXPECT_FLOAT_EQ(maxY, 100 - 30 + 32);
        EXPECT_FLOAT_EQ(uLeft, c.uAtLeft);
    }
}

// The particle sheet and a clothing sheet share one page: their cells keep
// their own rectangles and pictures, and drawn in turn they make one draw
// call; map scenery keeps a texture of its own.
TEST_F(SheetFixture, CharacterSheetsShareAPageWithTheirOwnCells) {
    XTexture* sprites = Sheet("sprites");
    XTexture* boots = Sheet("boots");
    // IsLoaded both asks for the sheet and reports on it, so this one loop starts the load and
    // waits for it, for about ten seconds at most.
    for (int i = 0; i < 2000 && !boots->IsLoaded(); i++) {
        Platform::DrainMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(sprites->IsLoaded() && boots->IsLoaded());
    Texture2D* a = sprites->GetTexture();
    Texture2D* b = boots->GetTexture();
    // A null page means that a texture stands alone, and two null pages would pass the comparison
    // below.
    ASSERT_NE(a->Page(), nullptr);
    EXPECT_EQ(a->Page(), b->Page());
    EXPECT_EQ(Sheet("scenery")->GetTexture()->Page(), nullptr);
    EXPECT_EQ(Textures::PageCount(), 1);
    // Same size and pixels as the picture; apart, with a gutter between them.
    EXPECT_EQ(b->Width, 32);
    EXPECT_EQ(b->Height, 32);
    // Reading back must give the sheet's own 32 x 32 pixels and not those of the whole page.
    EXPECT_EQ(b->GetData(), std::vector<uint8_t>(32 * 32 * 4, 255));
    Rectangle ra{a->PageX(), a->PageY(), a->Width, a->Height}, rb{b->PageX(), b->PageY(), b->Width, b->Height};
    // The two regions are apart if one axis alone has the gap. It is two gutters wide because each
    // picture brings a border of its own.
    EXPECT_TRUE(ra.X + ra.Width + 2 * Textures::PAGE_GUTTER <= rb.X || rb.X + rb.Width + 2 * Textures::PAGE_GUTTER <= ra.X ||
                ra.Y + ra.Height + 2 * Textures::PAGE_GUTTER <= rb.Y || rb.Y + rb.Height + 2 * Textures::PAGE_GUTTER <= ra.Y);
    EXPECT_EQ(boots->GetSpriteRect(0), (Rectangle{16, 0, 16, 32}));

    // The counter is a running total, so only its growth over these draws is compared.
    long long calls = SpriteBatch::drawCalls;
    // The sheets alternate on purpose. With separate textures each change would end a batch and
    // the six sprites would cost six draw calls, whereas on one page they fit into one.
    EXPECT_EQ(CountDrawn([&] {
                  for (int i = 0; i < 3; i++) {
                      sprites->Draw({100, 100}, 0, {1, 1}, 0, 1, 1, 1, 1);
                      boots->Draw({100, 100}, 0, {1, 1}, 0, 1, 1, 1, 1);
                  }
              }),
              6);
    EXPECT_EQ(SpriteBatch::drawCalls - calls, 1);
}
