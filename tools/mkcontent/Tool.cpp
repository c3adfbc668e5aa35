/*
 * Holds what the build steps share: error reporting, file output and the lists that one step fills
 * for another. The lists and the dumper registry are function-local statics handed out by
 * reference, so callers append to one common copy. Sheets gathered in SheetCatalog() reach disk
 * only through WriteTextureCatalog, which must therefore run after the steps that add them.
 */
#include "mkcontent/Tool.h"

#include <cstdio>
#include <filesystem>

#include <stb_image_write.h>

#include "core/RecordWriter.h"

void BuildContext::Error(const std::string& message) const {
    std::fprintf(stderr, "mkcontent: %s\n", message.c_str());
    // Steps hold the context const, hence the mutable flag; Error returns normally, so the caller
    // must stop itself.
    failed = true;
}

ContentDumper::ContentDumper(std::string n, Match m, Fn f) : name(std::move(n)), match(std::move(m)), fn(std::move(f)) {
    // Keeps a bare pointer, so a dumper must outlive every use of All().
    All().push_back(this);
}

std::vector<ContentDumper*>& ContentDumper::All() {
    static std::vector<ContentDumper*> dumpers;
    return dumpers;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size test keeps the subtraction from wrapping when s is shorter.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<Textures::SheetRecord>& SheetCatalog() {
    static std::vector<Textures::SheetRecord> sheets;
    return sheets;
}

std::vector<SheetExtraCell>& SheetExtraCells() {
    static std::vector<SheetExtraCell> cells;
    return cells;
}

bool WriteContentFile(const BuildContext& ctx, const std::string& relativePath, const std::vector<uint8_t>& bytes) {
    std::string path = ctx.outDir + "/" + relativePath;
    if (!WriteFileAtomically(path, bytes.data(), bytes.size())) {
        ctx.Error("cannot write " + path);
        return false;
    }
    return true;
}

bool WritePng(const BuildContext& ctx, const std::string& relativePath, const Image& image) {
    std::filesystem::path path = std::filesystem::path(ctx.outDir) / relativePath;
    std::error_code ec;
    // The error code keeps this from throwing; a missing folder then shows as a failed write
    // below.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        ctx.Error("cannot write " + path.string());
        return false;
    }
    return true;
}

// Writes the texture catalog gathered from every step that drew sheets.
bool WriteTextureCatalog(const BuildContext& ctx) {
    RecordWriter w;
    Textures::WriteCatalog(w, SheetCatalog());
    return WriteContentFile(ctx, "texturesheet/data/master.zcm", w.Bytes());
}
