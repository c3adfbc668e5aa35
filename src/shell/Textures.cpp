/*
 * Resolves texture names to indices through the textures map; Init reports success without loading
 * anything.
 */
#include "shell/Textures.h"

bool Textures::ReadCatalog(RecordReader&, std::vector<SheetRecord>& sheets) {
    sheets.clear();
    return true;
}
void Textures::WriteCatalog(RecordWriter& w, const std::vector<SheetRecord>& sheets) {
    w.WriteInt32(static_cast<int32_t>(sheets.size()));
}
bool Textures::Init(ContentManager*, const std::vector<std::string>&) { return true; }
void Textures::Reset() {}
int Textures::GetTextureIdx(const std::string& name) {
    auto it = textures.find(name);
    // An unknown name gives 0, the same result as a name stored with index 0.
    return it == textures.end() ? 0 : it->second;
}
