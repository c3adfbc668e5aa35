// Music: every content-src/music/<track>.txt is a piece written as note
// tables, rendered by the tool's synthesiser and encoded as Ogg Vorbis into
// "sfx/music/<track>.ogg"; "sfx/music.txt" lists the cues for the music
// engine ("name file loop|once").
//
// A piece is read word by word:
//   tempo <beats per minute>
//   mode once|loop                   (mood pieces play once; a looping piece
//                                     lasts whole beats, up to the end of its
//                                     longest part, and the release tails that
//                                     ring past its end are mixed over its start)
//   instrument <name> key=value ...  (wave, attack, decay, release, gain, low, detune, fm, fmratio)
//   part <instrument> <event> ...    (an event is notes joined by '+' and a length in
//                                     beats: "C3+G3/4", "E5/0.5"; "r/2" is a rest)
// Parts of one instrument may be written on several lines; they continue.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "audio/Music.h"
#include "mkcontent/Catalogs.h"
#include "mkcontent/Synth.h"

using namespace catalogs;

namespace {

// The state of one track while its rows are read. Notes are rendered as soon as their "part" row
// is met, so a tempo or instrument row affects only the parts below it.
struct Piece {
    float tempo = 80;
    bool loop = true;
    std::map<std::string, synth::Params> instruments;
    // One buffer for the whole piece; every instrument renders into it.
    std::vector<float> samples;
    // Kept apart for each instrument, so different instruments start together at beat 0 while
    // further rows of the same one carry on where it stopped.
    std::map<std::string, double> cursor;   // each instrument's time in beats
};

// Fills the named instrument's settings from key=value cells. A second row for the same name keeps
// the earlier settings and changes just the keys it gives.
bool ParseInstrument(const BuildContext& ctx, const Row& row, Piece& piece) {
    synth::Params& p = piece.instruments[row.Cell(1)];
    for (size_t i = 2; i < row.cells.size(); ++i) {
        const std::string& cell = row.cells[i];
        size_t eq = cell.find('=');
        if (eq == std::string::npos) {
            ctx.Error(row.Where() + ": expected key=value, found \"" + cell + "\"");
            return false;
        }
        std::string key = cell.substr(0, eq), value = cell.substr(eq + 1);
        if (key == "wave") {
            static const char* const WAVES[] = {"sine", "square", "saw", "tri"};
            // The wave is stored as its index in WAVES, so "saw" becomes 2. The -1 stays only when
            // no name matches, which the test after the loop reports.
            p[key] = -1;
            for (int k = 0; k < 4; ++k)
                if (value == WAVES[k]) p[key] = static_cast<float>(k);
            if (p[key] < 0) {
                ctx.Error(row.Where() + ": wave is sine, square, saw or tri");
                return false;
            }
        } else if (!ToFloat(ctx, row, value, key.c_str(), p[key])) {
            return false;
        }
    }
    return true;
}

// Turns the events of one row into rendered notes and moves the instrument's cursor along. The
// instrument has to be defined on an earlier row, because its settings are used at once.
bool ParsePart(const BuildContext& ctx, const Row& row, Piece& piece, const std::string& track) {
    const std::string& ins = row.Cell(1);
    auto it = piece.instruments.find(ins);
    if (it == piece.instruments.end()) {
        ctx.Error(row.Where() + ": instrument \"" + ins + "\" is not defined above");
        return false;
    }
    // A reference into the map, so the time advanced here is still there for the instrument's next
    // row.
    double& beat = piece.cursor[ins];
    // Positions come from the total beat count and the tempo at this row. A piece should therefore
    // set its tempo once, before its parts: a later change would also move the point where the
    // next note starts.
    const double secondsPerBeat = 60.0 / piece.tempo;
    for (size_t i = 2; i < row.cells.size(); ++i) {
        const std::string& ev = row.cells[i];
        size_t slash = ev.find('/');
        float beats = 0;
        if (slash == std::string::npos || !ToFloat(ctx, row, ev.substr(slash + 1), "length in beats", beats) || beats <= 0) {
            // Adds this message only if no error has been reported yet, so one bad event does not
            // give two.
            if (!ctx.failed) ctx.Error(row.Where() + ": an event is notes/beats, found \"" + ev + "\"");
            return false;
        }
        std::string notes = ev.substr(0, slash);
        // At tempo 120 a beat lasts 0.5 s, so after "C3+G3/4" the next event starts 2 * RATE
        // samples in. Computing it from the beat total keeps rounding from adding up over a long
        // part.
        size_t at = static_cast<size_t>(beat * secondsPerBeat * synth::RATE);
        size_t start = 0;
        // The <= lets an empty name through to NoteFreq, as after the plus in "C3+/4", where <
        // would skip it silently.
        while (start <= notes.size()) {
            size_t plus = notes.find('+', start);
            std::string n = notes.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
            float f = synth::NoteFreq(n);
            // A negative frequency means an unknown name. Zero renders nothing, yet the cursor
            // still moves on by the event's length.
            if (f < 0) {
                ctx.Error(row.Where() + ": \"" + n + "\" is not a note");
                return false;
            }
            if (f > 0)
                synth::RenderNote(it->second, f, static_cast<float>(beats * secondsPerBeat), at,
                                  synth::Seed(track + n + std::to_string(at)), piece.samples);
            if (plus == std::string::npos) break;
            start = plus + 1;
        }
        // Advances once per event, after the whole chord, so the notes of a chord share one start.
        beat += beats;
    }
    return true;
}

// Mono Ogg Vorbis at a modest quality: the pieces are soft synth textures.
bool EncodeOgg(const std::vector<float>& samples, uint32_t serial, std::vector<uint8_t>& out) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, synth::RATE, 0.2f) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "mkcontent");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The mask keeps the serial number from turning negative as an int. It comes from the caller
    // rather than from a random source, so the same piece gets the same stream.
    ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));
    ogg_packet header, comm, code;
    // Vorbis needs its three header packets first and in this order. The flush below closes their
    // last page even if it is not full, so that the audio starts on a fresh page.
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    auto put = [&out](const ogg_page& pg) {
        out.insert(out.end(), pg.header, pg.header + pg.header_len);
        out.insert(out.end(), pg.body, pg.body + pg.body_len);
    };
    while (ogg_stream_flush(&os, &og) != 0) put(og);

    const size_t CHUNK = 4096;
    size_t pos = 0;
    bool eos = false;
    // Runs until the page marked as the stream's end is out, not until the samples run out, since
    // the encoder still holds blocks by then. 10000 samples go in as 4096, 4096 and 1808, then a
    // count of zero tells the encoder that the input has ended.
    while (!eos) {
        size_t n = std::min(CHUNK, samples.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buf[0][i] = std::clamp(samples[pos + i], -1.f, 1.f);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        // Takes out the blocks that are ready before more samples go in. One chunk may give none
        // or several, and a page comes out only once enough packets have gathered.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    put(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    // Cleared in reverse order of setup; the info goes last because the encoder state refers to
    // it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return true;
}

}  // namespace

// Renders and encodes each track in turn and stops at the first error. The cue list is written
// last, so it names only tracks whose files were written.
bool BuildMusic(const BuildContext& ctx) {
    namespace fs = std::filesystem;
    std::string manifest = "# The music engine's cues: name, file (beside this list), loop or once.\n";
    // With the error code given, a missing folder yields no entries instead of an exception and
    // ends in the "no pieces" error.
    std::error_code ec;
    std::vector<std::string> tracks;
    for (const auto& e : fs::directory_iterator(ctx.sourceDir + "/music", ec))
        if (e.path().extension() == ".txt") tracks.push_back(e.path().stem().string());
    // Directory order differs between systems; sorting keeps the cue list the same everywhere.
    std::sort(tracks.begin(), tracks.end());
    if (tracks.empty()) {
        ctx.Error("music/: no pieces");
        return false;
    }
    for (const std::string& track : tracks) {
        std::vector<Row> rows;
        if (!ReadTable(ctx, "music/" + track + ".txt", rows, true)) return false;
        Piece piece;
        for (const Row& row : rows) {
            const std::string& what = row.Cell(0);
            bool ok = true;
            // The tempo is a divisor later on, so zero and negative values are refused.
            if (what == "tempo")
                ok = ToFloat(ctx, row, row.Cell(1), "tempo", piece.tempo) && piece.tempo > 0;
            else if (what == "mode")
                piece.loop = row.Cell(1) != "once";
            else if (what == "instrument")
                ok = ParseInstrument(ctx, row, piece);
            else if (what == "part")
                ok = ParsePart(ctx, row, piece, track);
            else {
                ctx.Error(row.Where() + ": lines start with tempo, mode, instrument or part");
                ok = false;
            }
            if (!ok) {
                // Covers a failure that gave no message of its own, such as "tempo 0", which
                // parses well but is out of range.
                if (!ctx.failed) ctx.Error(row.Where() + ": bad line");
                return false;
            }
        }
        if (piece.loop) {
            double beats = 0;
            for (const auto& [ins, at] : piece.cursor) beats = std::max(beats, at);
            // Lengths are floats, so ten events of 0.1 add up to slightly more than 1 beat.
            // Without the small subtraction that would round up to 2 beats and leave a gap before
            // the repeat; 16.5 still becomes 17.
            beats = std::ceil(beats - 1e-6);
            synth::WrapLoop(piece.samples,
                            static_cast<size_t>(std::llround(beats * 60.0 / piece.tempo * synth::RATE)));
        }
        // Comes after the wrap, because tails mixed over the start can raise the level there.
        synth::Normalise(piece.samples, 0.8f);
        std::vector<uint8_t> ogg;
        if (!EncodeOgg(piece.samples, synth::Seed(track), ogg)) {
            ctx.Error("music/" + track + ".txt: the encoder refused the piece");
            return false;
        }
        if (!WriteContentFile(ctx, "sfx/music/" + track + ".ogg", ogg)) return false;
        manifest += track + " music/" + track + ".ogg " + (piece.loop ? "loop" : "once") + "\n";
    }
    return WriteContentFile(ctx, "sfx/music.txt", std::vector<uint8_t>(manifest.begin(), manifest.end()));
}
