/*
 * Points the one shared record reader at a data file, resolving relative names through the content
 * manager or, without one, under "Content". Each Open replaces the reader, so one file is read at
 * a time.
 */
#include "core/FileMgr.h"

#include "platform/Content.h"
#include "core/GameConsole.h"

bool FileMgr::Open(const std::string& path) {
    std::string resolved = path;
    if (!path.empty() && path[0] != '/') {
        resolved = ResolvePath(path);
        if (resolved.empty()) {
            // Fail keeps an earlier error, so a fresh reader is needed for the message to name
            // this path.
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

std::string FileMgr::ResolvePath(const std::string& relative) {
    if (content != nullptr)
        return content->ResolvePath(relative);
    if (!ContentManager::IsSafeAssetName(relative)) {
        GameConsole::WriteLine("Refused asset name: " + RecordReader::OneLine(relative, 200));
        return "";
    }
    return "Content/" + relative;
}
