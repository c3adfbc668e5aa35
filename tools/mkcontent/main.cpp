#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "mkcontent/Census.h"
#include "mkcontent/Tool.h"

// The build steps in the order they run. Later steps read what earlier ones
// wrote: the dialogue trees check their items against the item catalog; the
// item pictures read the item catalog, take the aldrene art's statues into the
// consumables sheet and, like the looks, build on the body sheets of the
// character definitions; the texture catalog gathers every sheet drawn before
// it; the contract checks the finished folder.
struct ContentStep {
    const char* name;
    bool (*fn)(const BuildContext& ctx);
};
static const ContentStep steps[] = {
    {"localised strings", BuildStrings},
    {"item catalog", BuildItems},
    {"monster catalog", BuildMonsters},
    {"bitmap font", BuildFont},
    {"effects", CopyEffects},
    {"breakable props", BuildProps},
    {"release notes", CopyReleaseNotes},
    {"dialogue trees", BuildDialog},
    {"skill tree", BuildSkillTree},
    {"interface and start-up art", BuildShellArt},
    {"sound banks", BuildSounds},
    {"parchment", BuildParchment},
    {"world map picture", BuildWorldMap},
    {"screen effect pictures", BuildScreenArt},
    {"music", BuildMusic},
    {"character definitions", BuildCharDefs},
    {"aldrene art", BuildAldreneArt},
    {"item pictures", BuildItemArt},
    {"looks", BuildLooks},
    {"world map", BuildWorld},
    {"texture catalog", WriteTextureCatalog},
    {"content contract", CheckContract},
};

static int Build(const std::string& src, const std::string& out) {
    std::filesystem::create_directories(out);
    BuildContext ctx{src, out};
    for (const ContentStep& step : steps) {
        if (!step.fn(ctx) || ctx.failed) {
            std::fprintf(stderr, "mkcontent: step \"%s\" failed\n", step.name);
            return 1;
        }
    }
    return 0;
}

static int Dump(const std::string& path) {
    for (ContentDumper* d : ContentDumper::All()) {
        if (!d->match(path))
            continue;
        std::string out;
        bool ok = d->fn(path, out);
        std::fwrite(out.data(), 1, out.size(), stdout);
        if (!ok) {
            std::fprintf(stderr, "mkcontent: %s is not a valid %s\n", path.c_str(), d->name.c_str());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "mkcontent: no dumper knows %s\n", path.c_str());
    return 1;
}

// Prints the census of a built content folder with the census run's record
// (by default the folder "census-run" beside the content folder); with the
// list of members left unreached and of game paths, fails when the census and
// the list disagree or the run's record is missing or stale.
static int Census(const std::string& contentDir, const char* listPath, const char* runDir) {
    const std::string dir = runDir ? runDir : census::RunDir(contentDir);
    census::Record run = census::ReadRecord(dir, census::ContentStamp(contentDir));
    census::Result r = census::Take(contentDir, run);
    std::vector<std::string> errors;
    std::map<std::string, census::Listed> list;
    if (listPath) list = census::ReadList(listPath, errors);
    std::string text = census::Print(r, list);
    std::fwrite(text.data(), 1, text.size(), stdout);
    for (const std::string& e : run.errors)
        std::fprintf(stderr, "mkcontent: %s\n", e.c_str());
    if (!r.Ok() || !run.Ok())
        return 1;
    if (!listPath)
        return 0;
    census::Comparison c = census::Compare(r, list);
    for (const std::string& e : errors)
        std::fprintf(stderr, "mkcontent: %s\n", e.c_str());
    for (const std::string& m : c.unlisted)
        std::fprintf(stderr, "mkcontent: unreached and not on the list: %s\n", m.c_str());
    for (const std::string& m : c.reachedButListed)
        std::fprintf(stderr, "mkcontent: on the list but reached: %s\n", m.c_str());
    return errors.empty() && c.Ok() ? 0 : 1;
}

// The content tool: builds the game's content folder from content-src/.
//   mkcontent build <content-src> <out>
//   mkcontent dump <file>...   (fails when any file fails)
//   mkcontent census <content> [<unreached list> [<census run folder>]]
int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "build") == 0)
        return Build(argv[2], argv[3]);
    if (argc >= 3 && std::strcmp(argv[1], "dump") == 0) {
        int result = 0;
        for (int i = 2; i < argc; ++i)
            result |= Dump(argv[i]);
        return result;
    }
    if (argc >= 3 && std::strcmp(argv[1], "census") == 0)
        return Census(argv[2], argc >= 4 ? argv[3] : nullptr, argc >= 5 ? argv[4] : nullptr);
    std::fprintf(stderr, "usage: mkcontent build <content-src> <out> | dump <file>... | census <content> [<list> [<run folder>]]\n");
    return 2;
}
