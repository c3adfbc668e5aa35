#pragma once
#include <string>

#include "shell/RecordReader.h"

class ContentManager;

// The one shared reader of the content data files, used by the catalog
// readers in turn on the content thread.
class FileMgr {
public:
    // Opens path (relative to the content root unless absolute) and makes
    // `reader` a record reader over it. False, with the reader failed, when
    // the file cannot be opened.
    static bool Open(const std::string& path);
    static void Close();
    // Closes the reader; the start state for tests.
    static void Reset() { Close(); }

    inline static RecordReader reader;

    // Resolves data-file names under the content root (its RootDirectory is
    // set at start-up to the folder beside the executable).
    static ContentManager& ContentRoot();
};
