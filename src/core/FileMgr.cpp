#include "core/FileMgr.h"

#include "platform/Content.h"
#include "core/GameConsole.h"

bool FileMgr::Open(const std::string& path) {
    std::string resolved = path;
    if (!path.empty() && path[0] != '/') {
        resolved = ContentRoot().ResolvePath(path);
        if (resolved.empty()) {
            reader = RecordReader({}, path);
            reader.Fail("refused file name");
            return false;
        }
    }
    reader = RecordReader::FromFile(resolved, path);
    return reader.Ok();
}

void FileMgr::LogError(const std::string& error) { GameConsole::WriteLine(error); }

void FileMgr::Close() { reader = RecordReader(); }

ContentManager& FileMgr::ContentRoot() {
    static ContentManager root("Content");
    return root;
}
