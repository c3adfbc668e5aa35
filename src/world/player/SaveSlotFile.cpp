/*
 * Keeps characters in numbered slot files and sorts what it reads back into free, existing or
 * damaged. WriteSave and WriteDelete build their bytes in memory with a RecordWriter and hand them
 * to WriteFileSafely, which does the replacing. Reading goes from ReadAll through ReadSlot to
 * ReadFileBytes, which loads a file whole before a RecordReader parses it. WriteDelete also runs
 * ReadSlot first, to learn whether the old file has to be copied aside. The folder, sync and
 * write-call settings are shared by all callers, while lastError belongs to each thread.
 */
#include "world/player/SaveSlotFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "core/GameConsole.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "platform/Platform.h"
#include "world/player/PlayClock.h"
#include "world/player/PlayerSave.h"

namespace fs = std::filesystem;

namespace {

// One write may take fewer bytes than it was given, so the loop moves on by what was taken: if 60
// of 100 bytes go out, the next call gets the 40 that start at offset 60. A size of zero succeeds
// without a call.
bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
    auto call = SaveSlotFile::writeCall ? SaveSlotFile::writeCall : ::write;
    while (size > 0) {
        ssize_t n = call(fd, bytes, size);
        // A signal arrived before any byte was taken, so the same range is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A rename changes the folder's entry, which syncing the file itself does not cover. Failure is
// ignored here because the new file is already in place. A bare file name has an empty parent
// path, which means the current folder.
void SyncFolder(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::string SaveSlotFile::SlotName(int slot) { return "dat" + std::to_string(slot) + ".slv"; }

std::string SaveSlotFile::Folder() {
    return folderOverride.empty() ? Platform::ExecutableDir() + "savedata" : folderOverride;
}

std::string SaveSlotFile::SlotPath(int slot) { return (fs::path(Folder()) / SlotName(slot)).string(); }

bool SaveSlotFile::WriteFileSafely(const std::string& path, const uint8_t* bytes, size_t size) {
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    std::string tmp = path + ".tmp";
    // A temporary file left by an earlier failure is never written through.
    ::unlink(tmp.c_str());
    lastError = 0;
    // O_EXCL makes the open fail if the name has reappeared since the unlink, so the bytes only
    // ever go into a newly created file.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        lastError = errno;
        GameConsole::WriteLine("Save failed: cannot create " + tmp + ": " + std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, bytes, size);
    if (!ok) lastError = errno;
    std::string why = ok ? "" : std::string("write: ") + std::strerror(errno);
    // The sync has to come before the rename; otherwise a power cut could leave the slot's name on
    // a file whose contents never reached the disk.
    if (ok && syncWrites && ::fsync(fd) != 0) {
        ok = false;
        lastError = errno;
        why = std::string("sync: ") + std::strerror(errno);
    }
    // The close runs even after a failure, to release the descriptor, but its error counts only
    // when nothing failed earlier, so the first cause is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        lastError = errno;
        why = std::string("close: ") + std::strerror(errno);
    }
    // Both names lie in the same folder, so the rename swaps the file in one step and a reader
    // finds either the old save or the new one.
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        lastError = errno;
        why = std::string("rename: ") + std::strerror(errno);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        GameConsole::WriteLine("Save failed: " + path + " kept as it was (" + why + ")");
        return false;
    }
    if (syncWrites)
        SyncFolder(target.parent_path());
    return true;
}

bool SaveSlotFile::WriteSave(int slot, PlayerSave& save) {
    // Slots 0 to 9 pass; -1 and 10 are refused before a path is built.
    if (slot < 0 || slot >= TOTAL_SLOTS) {
        GameConsole::WriteLine("Save failed: no slot " + std::to_string(slot));
        return false;
    }
    RecordWriter w;
    // The version must come first, because ReadSlot decides by it whether a record follows.
    w.WriteInt32(VERSION);
    save.Write(w, PlayClock::Now());
    const auto& bytes = w.Bytes();
    return WriteFileSafely(SlotPath(slot), bytes.data(), bytes.size());
}

bool SaveSlotFile::WriteDelete(int slot) {
    if (slot < 0 || slot >= TOTAL_SLOTS) {
        GameConsole::WriteLine("Delete failed: no slot " + std::to_string(slot));
        return false;
    }
    std::string path = SlotPath(slot);
    std::error_code ec;
    // Another version counts as damaged too, so a file of version 28 is also copied before it is
    // replaced.
    if (ReadSlot(path).state == SLOT_DAMAGED && fs::is_regular_file(path, ec)) {
        // Keep what cannot be read: it may still be mended by hand. (What is
        // not a regular file holds nothing to keep; it is simply replaced.)
        fs::copy_file(path, path + ".bad", fs::copy_options::overwrite_existing, ec);
        // Without the copy the delete stops here, leaving the damaged file in its place.
        if (ec) {
            lastError = ec.value();
            GameConsole::WriteLine("Delete failed: cannot keep a copy of " + path + " (" + ec.message() + ")");
            return false;
        }
    }
    RecordWriter w;
    w.WriteInt32(VERSION_DELETED);
    const auto& bytes = w.Bytes();
    return WriteFileSafely(path, bytes.data(), bytes.size());
}

bool SaveSlotFile::ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    // Non-blocking, so that a pipe or a device in the slot's place never holds the worker.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        error = std::string("cannot read the file's size: ") + std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        ok = false;
        error = "not a regular file";
    } else if (st.st_size > MAX_SLOT_BYTES) {
        ok = false;
        error = std::to_string(st.st_size) + " bytes is more than a slot may hold (" + std::to_string(MAX_SLOT_BYTES) + ")";
    }
    // The file may still grow while it is read: never past the cap.
    while (ok) {
        uint8_t chunk[65536];
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            error = std::string("read: ") + std::strerror(errno);
        } else if (n == 0) {
            break;
        } else if (bytes.size() + size_t(n) > size_t(MAX_SLOT_BYTES)) {
            ok = false;
            error = "more than a slot may hold (" + std::to_string(MAX_SLOT_BYTES) + " bytes)";
        } else {
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
    }
    ::close(fd);
    // Bytes gathered before a failure are dropped, so the caller never sees part of a file.
    if (!ok)
        bytes.clear();
    return ok;
}

SaveSlotFile::SlotRead SaveSlotFile::ReadSlot(const std::string& path) {
    SlotRead out;
    std::error_code ec;
    const std::string shown = fs::path(path).filename().string();
    if (!fs::exists(path, ec))
        return out;
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadFileBytes(path, bytes, why)) {
        out.state = SLOT_DAMAGED;
        out.error = shown + ": " + why;
        return out;
    }
    RecordReader r(std::move(bytes), shown);
    int32_t version = r.ReadInt32();
    // The version is judged only once the reader confirms it was read, so a failed read is not
    // taken for a deleted slot or another version.
    if (!r.Ok()) {
        out.state = SLOT_DAMAGED;
        out.error = r.Error() + " (field version)";
        return out;
    }
    // The untouched result already says free, and nothing after the version is looked at.
    if (version == VERSION_DELETED)
        return out;
    if (version != VERSION) {
        out.state = SLOT_DAMAGED;
        out.error = r.Name() + ": version " + std::to_string(version) + " is not " + std::to_string(VERSION);
        return out;
    }
    // The record is filled in a local object and handed over only when all of it was read, so a
    // damaged slot carries no half-filled character.
    auto save = std::make_unique<PlayerSave>();
    if (!save->Read(r)) {
        out.state = SLOT_DAMAGED;
        out.error = r.Error() + " (field " + save->field + ")";
        return out;
    }
    out.state = SLOT_EXISTING;
    out.save = std::move(save);
    return out;
}

// Slots without a matching file keep their default state, free. If the folder cannot be opened,
// the error-code form of the iterator yields no entries and all ten come back free. Names are
// compared whole, so "dat3.slv.tmp", "dat3.slv.bad" and "dat03.slv" are passed over.
std::array<SaveSlotFile::SlotRead, SaveSlotFile::TOTAL_SLOTS> SaveSlotFile::ReadAll() {
    std::array<SlotRead, TOTAL_SLOTS> slots;
    std::error_code ec;
    fs::path dir(Folder());
    fs::create_directories(dir, ec);
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        for (int i = 0; i < TOTAL_SLOTS; i++) {
            if (name == SlotName(i)) {
                slots[i] = ReadSlot(entry.path().string());
                if (slots[i].state == SLOT_DAMAGED)
                    GameConsole::WriteLine("Save slot " + std::to_string(i) + " is damaged: " + slots[i].error);
            }
        }
    }
    return slots;
}
