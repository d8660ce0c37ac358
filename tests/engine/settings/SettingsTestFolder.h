#pragma once
// A fresh folder under the system temp folder for one settings test, removed afterwards (after
// lifting any read-only marks the test put on it).

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class SettingsTestFolder {
public:
    SettingsTestFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "crowdrun_settings_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            _path = pattern;
    }
    ~SettingsTestFolder() {
        for (auto it = _marked.rbegin(); it != _marked.rend(); ++it)
            SetImmutable(*it, false);
        std::error_code ec;
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(_path, ec);
    }
    SettingsTestFolder(const SettingsTestFolder&) = delete;
    SettingsTestFolder& operator=(const SettingsTestFolder&) = delete;

    const std::string& Path() const { return _path; }
    std::string File(const std::string& name = "settings.db") const { return _path + "/" + name; }

    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    /// Makes a file or folder truly unwritable for this process. As a normal user that is the
    /// permission bits; root ignores those, so it is the file system's immutable flag instead.
    /// Returns false when neither is possible here.
    bool MakeReadOnly(const std::string& path) {
        if (geteuid() != 0) {
            bool isDir = std::filesystem::is_directory(path);
            return chmod(path.c_str(), isDir ? 0555 : 0444) == 0;
        }
        if (!SetImmutable(path, true))
            return false;
        _marked.push_back(path);
        return true;
    }

private:
    static bool SetImmutable(const std::string& path, bool on) {
        int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return ok;
    }

    std::string _path;
    std::vector<std::string> _marked;
};
