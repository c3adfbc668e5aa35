/*
 * Fills a shared list of wrapped lines from a text file, at the latest when the version is first
 * asked for.
 */
#include "ui/ReleaseNotes.h"

#include <fstream>

#include "core/FileMgr.h"
#include "core/GameConsole.h"
#include "ui/WordWrap.h"

void ReleaseNotes::Read() {
    notes.clear();
    // Set before the file is opened, so GetVersion does not look for a missing file again at each
    // call.
    inited = true;
    std::ifstream in(FileMgr::ResolvePath(PATH), std::ios::binary);
    if (!in) {
        GameConsole::WriteLine(std::string("No release notes at ") + PATH);
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode leaves the carriage return of a Windows line end in place.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty()) {
            notes.emplace_back();
            continue;
        }
        for (std::string& l : WordWrap::Wrap(line, WRAP_WIDTH))
            notes.push_back(std::move(l));
    }
}

std::string ReleaseNotes::GetVersion() {
    if (!inited)
        Read();
    return notes.empty() ? std::string() : notes.front();
}
