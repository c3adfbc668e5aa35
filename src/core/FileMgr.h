#pragma once
#include <string>

#include "core/RecordReader.h"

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

    // Opens path, runs `read` over the shared reader and closes it. On
    // failure `error` holds what went wrong (the read's own message when it set
    // one, else the reader's) and it is written as one console line.
    template <class ReadFn>
    static bool ReadWith(const std::string& path, std::string& error, ReadFn&& read) {
        error.clear();
        bool ok = Open(path) && read(reader);
        if (!ok && error.empty())
            error = reader.Error();
        Close();
        if (!ok)
            LogError(error);
        return ok;
    }
    static void LogError(const std::string& error);
    // Closes the reader; the start state for tests.
    static void Reset() { Close(); }

    inline static RecordReader reader;

    // The content manager whose root the data files lie under: the game
    // object's, set when it is made (its root is the folder beside the
    // executable). Without one, names resolve under "Content".
    inline static ContentManager* content = nullptr;
    // A data-file name under the content root; empty for a refused name.
    static std::string ResolvePath(const std::string& relative);
};
