/*
 * Creates or finds the data folder and keeps relative paths and appends inside it. Both ways of
 * making a usable DataFolder go through MakeRoot, so a stored root is a canonical path to what was
 * then an existing directory, and an empty root means the folder is unusable. Resolve and
 * AppendText share Check, which compares canonical paths and so relies on that form. They differ
 * in how a refusal is reported: Resolve logs a warning, AppendText goes through Report.
 */
#include "engine/device/DataFolder.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Under the temporary folder when no other folder can be made and no application is named.
constexpr const char* FALLBACK_NAME = "app-data";

/// True when `inner` is `outer` or lies below it (both canonical).
bool IsInside(const fs::path& outer, const fs::path& inner) {
    // Compares whole path components, not characters, so /a/data does not contain /a/database.
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty() && std::next(o) == outer.end())
            break; // trailing separator of the outer path
        if (i == inner.end() || *o != *i)
            return false;
    }
    return true;
}

std::optional<fs::path> MakeRoot(const fs::path& wanted) {
    std::error_code ec;
    fs::create_directories(wanted, ec);
    // What is on disk decides, not the error code of create_directories: a plain file at that path
    // is refused.
    if (!fs::is_directory(wanted, ec))
        return std::nullopt;
    fs::path canonical = fs::canonical(wanted, ec);
    if (ec)
        return std::nullopt;
    return canonical;
}

/// The first 200 characters of `text` with anything unprintable shown as '?', for messages.
std::string Printable(std::string_view text) {
    std::string out(text.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return out;
}

void Report(const std::string& message, std::string* error) {
    if (error != nullptr)
        *error = message;
    else
        Log::Error(message);
}

} // namespace

DataFolder::DataFolder(const fs::path& root) {
    if (auto made = MakeRoot(root))
        _root = *made;
    else
        Log::Error("Data folder '" + root.string() + "' could not be created");
}

DataFolder DataFolder::Open(const std::string& overrideDir, const std::string& organisation,
                            const std::string& application) {
    fs::path wanted;
    if (!overrideDir.empty()) {
        wanted = overrideDir;
    } else if (application.empty()) {
        // SDL would make a folder with no name; better the visible fallback below.
    } else if (char* pref = SDL_GetPrefPath(organisation.c_str(), application.c_str())) {
        // The path takes its own copy before the string SDL allocated is freed.
        wanted = pref;
        SDL_free(pref);
    }
    if (!wanted.empty()) {
        if (auto made = MakeRoot(wanted)) {
            DataFolder folder;
            folder._root = *made;
            return folder;
        }
    }
    std::error_code ec;
    fs::path fallback = fs::temp_directory_path(ec) / (application.empty() ? FALLBACK_NAME : application);
    Log::Error("Data folder '" + (wanted.empty() ? std::string("(user data folder)") : wanted.string()) +
               "' could not be created; using '" + fallback.string() + "' instead");
    // If this folder cannot be made either, the constructor logs a second error and the result is
    // invalid, which IsValid reports.
    return DataFolder(fallback);
}

std::optional<fs::path> DataFolder::Check(std::string_view relative, std::string& why) const {
    auto refuse = [&](const char* reason) -> std::optional<fs::path> {
        why = "refused path '" + Printable(relative) + "': " + reason;
        return std::nullopt;
    };
    if (!IsValid())
        return refuse("the data folder is not available");
    if (relative.empty())
        return refuse("empty");
    if (relative.find('\0') != std::string_view::npos)
        return refuse("contains a NUL character");
    fs::path rel{std::string(relative)};
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        return refuse("not relative to the data folder");
    // Refused even where the result would stay inside, as in "a/../b".
    for (const fs::path& part : rel)
        if (part == "..")
            return refuse("climbs out of the data folder");
    // Links already on disk along the way are followed before the check.
    std::error_code ec;
    // weakly_canonical resolves the part that exists and only normalises the rest, so a file not
    // yet created still gets a path.
    fs::path resolved = fs::weakly_canonical(_root / rel, ec);
    // A path such as "." resolves to the folder itself and is refused too.
    if (ec || resolved == _root || !IsInside(_root, resolved))
        return refuse("leads out of the data folder");
    return resolved;
}

std::optional<fs::path> DataFolder::Resolve(std::string_view relative) const {
    std::string why;
    auto path = Check(relative, why);
    if (!path)
        Log::Warning("Data folder: " + why);
    return path;
}

bool DataFolder::AppendText(std::string_view relative, std::string_view text, std::string* error) const {
    std::string why;
    std::optional<fs::path> path = Check(relative, why);
    if (!path) {
        Report("Data folder: could not append, " + why, error);
        return false;
    }
    std::error_code ec;
    // The error code is not examined: if the parent folder is still missing, the open below fails
    // and reports it.
    fs::create_directories(path->parent_path(), ec);
    // O_NOFOLLOW: a link swapped in after the check is not followed out of the folder.
    int fd = ::open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        Report("Data folder: could not open '" + path->string() + "' for appending: " + std::strerror(errno),
               error);
        return false;
    }
    const char* data = text.data();
    size_t left = text.size();
    bool ok = true;
    int writeErrno = 0;
    while (left > 0) {
        // write may take fewer bytes than asked: with 10 left and 4 written, data moves on by 4
        // and the next turn asks for the remaining 6. Whatever was written before a failure stays
        // in the file.
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            // Saved at once, because close may overwrite errno before the message is built.
            writeErrno = errno;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // close can deliver a late write error; it is ignored when a write already failed, so the
    // first error is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        writeErrno = errno;
    }
    if (!ok)
        Report("Data folder: could not write to '" + path->string() + "': " + std::strerror(writeErrno),
               error);
    return ok;
}

} // namespace engine
