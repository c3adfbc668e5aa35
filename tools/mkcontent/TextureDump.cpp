// `mkcontent dump .../master.zcm`: the texture catalog in readable form.
#include <cstdio>

#include "mkcontent/Tool.h"
#include "core/RecordReader.h"

namespace {

const char* TypeName(int type) {
    static const char* names[] = {"normal", "clothes", "map", "character", "char", "char_var"};
    // The range test comes before the lookup, so a number outside 0 to 5 gives "other" and never
    // indexes past the six names.
    return type >= 0 && type <= 5 ? names[type] : "other";
}

bool DumpCatalog(const std::string& path, std::string& out) {
    RecordReader r = RecordReader::FromFile(path);
    std::vector<Textures::SheetRecord> sheets;
    if (!Textures::ReadCatalog(r, sheets)) {
        out += "error: " + r.Error() + "\n";
        return false;
    }
    // One buffer serves every line; snprintf cuts a line at 511 characters rather than overrun it.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%zu sheets\n", sheets.size());
    out += buf;
    for (const Textures::SheetRecord& s : sheets) {
        std::snprintf(buf, sizeof buf, "sheet \"%s\" type %d (%s), %zu cells\n", s.name.c_str(), s.type,
                      TypeName(s.type), s.cells.size());
        out += buf;
        for (size_t i = 0; i < s.cells.size(); ++i) {
            const XTexture::Cell& c = s.cells[i];
            // An empty slot still gets a line, so the number printed is the cell's index in the
            // sheet: with slot 1 empty, the next cell shows as 2.
            if (!c.present) {
                std::snprintf(buf, sizeof buf, "  %4zu -\n", i);
            } else {
                std::snprintf(buf, sizeof buf, "  %4zu \"%s\" rect %d %d %d %d pivot %g %g flags %d char_ref %d\n", i,
                              c.name.c_str(), c.srcRect.X, c.srcRect.Y, c.srcRect.Width, c.srcRect.Height,
                              double(c.origin.X), double(c.origin.Y), c.flags, c.char_ref);
            }
            out += buf;
        }
    }
    // By now the whole listing is in out, so the error follows it and only the result turns false.
    if (!r.AtEnd()) {
        out += "error: bytes after the last sheet\n";
        return false;
    }
    return true;
}

// Constructing this at static initialisation registers it; the path's ending alone selects it.
ContentDumper dumper("texture catalog", [](const std::string& p) { return EndsWith(p, ".zcm"); }, DumpCatalog);

}  // namespace
