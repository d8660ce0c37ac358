#pragma once
// The app's persistent data folder (saves, logs, analytics lines) and safe writes inside it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A folder the app owns. Every path handed to it is relative and must stay inside: absolute
/// paths, ".." steps and symbolic links that lead out are refused, so a name that comes from
/// data or the network can never reach another file.
class DataFolder {
public:
    /// The folder given on the command line (`--data-dir`) when `overrideDir` is not empty,
    /// else the user data folder SDL_GetPrefPath(organisation, application) (the names come
    /// from RuntimeOptions). Created (with its parents) if missing. When neither can be made,
    /// or no application is named, logs an error and uses a folder under the system's
    /// temporary folder so that the game still runs.
    static DataFolder Open(const std::string& overrideDir, const std::string& organisation,
                           const std::string& application);

    /// Uses `root`, creating it if missing; an unusable root leaves the folder invalid (logged).
    explicit DataFolder(const std::filesystem::path& root);

    bool IsValid() const { return !_root.empty(); }
    /// Absolute, canonical path of the folder.
    const std::filesystem::path& Path() const { return _root; }

    /// The absolute path of `relative` inside the folder, or nothing (with a logged warning)
    /// when it is empty, absolute, climbs out with "..", or leads out through a link.
    std::optional<std::filesystem::path> Resolve(std::string_view relative) const;

    /// Appends `text` to the file at `relative`, creating it and its sub-folders. Opens and
    /// closes the file on every call, so no handle stays open. On failure returns false and
    /// logs an error, or, when `error` is given, stores the message there instead of logging
    /// (for a log listener that must not feed on its own failures).
    bool AppendText(std::string_view relative, std::string_view text, std::string* error = nullptr) const;

private:
    DataFolder() = default;
    std::optional<std::filesystem::path> Check(std::string_view relative, std::string& why) const;
    std::filesystem::path _root;
};

} // namespace engine
