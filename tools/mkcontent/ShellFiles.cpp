// Copies the readable shell sources into the content folder: the GLSL effects
// (content-src/fx/NAME.glsl -> fx/NAME.glsl) and the release notes
// (content-src/shell/release.txt -> hud/notes/release.txt).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "mkcontent/Tool.h"

namespace {

// Replaces out with the bytes of the file. Binary mode stops the platform from translating line
// ends, so a copy matches its source byte for byte. False means the file could not be opened; an
// empty file still gives true, so callers test the contents themselves.
bool ReadAll(const std::filesystem::path& p, std::vector<uint8_t>& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

bool CopyEffects(const BuildContext& ctx) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(ctx.sourceDir) / "fx";
    std::error_code ec;
    std::vector<fs::path> files;
    // Sub-folders name families of effects ("fx/bloom/BloomExtract").
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".glsl")
            files.push_back(e.path());
    // A folder that cannot be opened sets ec and gives an empty walk, so that case and a folder
    // without .glsl files both end here.
    if (ec || files.empty()) {
        ctx.Error("no effect sources in " + dir.string());
        return false;
    }
    // Directory order is unspecified; sorting fixes which file is handled, and reported, first.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::vector<uint8_t> bytes;
        if (!ReadAll(f, bytes)) {
            ctx.Error("cannot read " + f.string());
            return false;
        }
        // The loader adds the version line and the shared inputs itself.
        std::string text(bytes.begin(), bytes.end());
        // A plain text search, so "#version" inside a comment is refused too.
        if (text.find("#version") != std::string::npos || text.find("void main") == std::string::npos) {
            ctx.Error(f.filename().string() + ": an effect is a fragment body with main() and no #version line");
            return false;
        }
        // The path relative to dir keeps the family folder, and generic_string writes it with
        // forward slashes on every platform.
        if (!WriteContentFile(ctx, "fx/" + fs::relative(f, dir).generic_string(), bytes))
            return false;
    }
    return true;
}

bool CopyReleaseNotes(const BuildContext& ctx) {
    std::filesystem::path src = std::filesystem::path(ctx.sourceDir) / "shell" / "release.txt";
    std::vector<uint8_t> bytes;
    // The empty test must come before bytes[0] is read.
    if (!ReadAll(src, bytes) || bytes.empty() || bytes[0] == '\n') {
        ctx.Error(src.string() + ": the release notes must start with the version line");
        return false;
    }
    return WriteContentFile(ctx, "hud/notes/release.txt", bytes);
}
