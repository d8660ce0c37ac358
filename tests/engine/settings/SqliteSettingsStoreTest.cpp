// The file store: saves that survive a reopen and a kill, and files it must refuse without
// harming them (damaged, locked, read-only).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "SettingsTestFolder.h"
#include "engine/log/Log.h"
#include "engine/settings/OpenSettingsStore.h"
#include "engine/settings/SqliteSettingsStore.h"

using namespace engine;

namespace {

// Short waits for locks so the locked-file cases finish quickly.
SqliteSettingsOptions QuickOptions() {
    SqliteSettingsOptions options;
    options.busyTimeoutMs = 50;
    return options;
}

std::unique_ptr<SqliteSettingsStore> OpenOrFail(const std::string& folder,
                                                const SqliteSettingsOptions& options = QuickOptions()) {
    std::string error;
    auto store = SqliteSettingsStore::Open(folder, error, options);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// A plain SQLite connection beside the store, the way another process would see the file.
class RawConnection {
public:
    explicit RawConnection(const std::string& path) {
        // The create flag lets a test make a database of its own before any store has opened the
        // folder.
        if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            // SQLite can hand back a handle even when opening fails, and that handle still has to
            // be closed. Setting it to null afterwards is what makes Ok() false and Query() answer
            // with an error.
            sqlite3_close(_db);
            _db = nullptr;
        }
    }
    // Closing also rolls back an open transaction and drops its locks, so ending the scope of a
    // RawConnection is how a test releases the file. A null handle is accepted and ignored.
    ~RawConnection() { sqlite3_close_v2(_db); }
    // A copy would close the same handle twice.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Ok() const { return _db != nullptr; }
    /// Runs SQL, returning the first column of every row, or "error: ..." on failure.
    std::vector<std::string> Query(const std::string& sql) {
        std::vector<std::string> rows;
        if (_db == nullptr)
            return {"error: not open"};
        char* message = nullptr;
        // sqlite3_exec takes a plain C callback, so the lambda captures nothing and reaches the
        // result vector through the void pointer. It is called once per row, across all statements
        // in the string; returning anything but 0 would abort the query.
        auto collect = [](void* out, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(out)->emplace_back(values[0] != nullptr ? values[0]
                                                                                           : "NULL");
            return 0;
        };
        if (sqlite3_exec(_db, sql.c_str(), collect, &rows, &message) != SQLITE_OK) {
            // Replaces rows collected before the failure, so a caller sees either a full result or
            // the error alone. The message is allocated by SQLite and must go back through
            // sqlite3_free.
            rows = {std::string("error: ") + (message != nullptr ? message : "?")};
            sqlite3_free(message);
        }
        return rows;
    }

private:
    sqlite3* _db = nullptr;
};

// A store file with some saved values, closed again (so everything is in the main file).
void MakeSavedFile(const std::string& folder, int keys = 3) {
    auto store = OpenOrFail(folder);
    // An ASSERT in a helper returns from the helper only; the calling test carries on.
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < keys; ++i)
        store->SetString("key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    // The locked-file test reads this value back to show that the data outlived the lock.
    store->SetInt("AcceptPolicy", 1);
    ASSERT_TRUE(store->Save());
}

// Checks the outcome every refused file shares: an in-memory stand-in, exactly one error that
// names the file and the reason, and the file's bytes as they were.
void ExpectFallback(const SettingsTestFolder& folder, const std::string& reasonFragment,
                    const SqliteSettingsOptions& options = QuickOptions()) {
    const std::string path = folder.File();
    // Noted before the open, so that a file created by a refused open is caught as well as a
    // changed one.
    const bool existed = std::filesystem::exists(path);
    const std::string before = existed ? SettingsTestFolder::ReadBytes(path) : std::string();

    // The capture has to be in place before the store is opened, because the error is logged
    // during that call.
    LogCapture log;
    auto store = OpenSettingsStore(folder.Path(), options);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->IsPersistent());
    // This one is an ASSERT because the first line is read just below and must exist.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Lines().size(), 1u) << "one line, nothing else";
    const std::string message = log.Lines()[0].message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(reasonFragment), std::string::npos) << message;

    // The stand-in works for the session and never touches the file.
    store->SetInt("AcceptPolicy", 5);
    EXPECT_EQ(store->GetInt("AcceptPolicy"), 5);
    EXPECT_TRUE(store->Save());
    // Destroyed before the comparison, so that a write made while closing would show up too.
    store.reset();
    EXPECT_EQ(std::filesystem::exists(path), existed);
    if (existed) {
        EXPECT_EQ(SettingsTestFolder::ReadBytes(path), before) << "the refused file must be left as found";
    }
}

} // namespace

TEST(SqliteSettingsStore, CreatesMissingFolderAndFileInWalMode) {
    SettingsTestFolder root;
    // Three levels are missing, so creating only the last folder would not be enough.
    const std::string folder = root.Path() + "/not/yet/there";
    {
        LogCapture log;
        auto store = OpenSettingsStore(folder);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/settings.db"));
    RawConnection raw(folder + "/settings.db");
    // Write-ahead mode is recorded in the database file itself, so a fresh connection reports it
    // after the store has closed.
    EXPECT_EQ(raw.Query("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST(SqliteSettingsStore, SavedChangesSurviveAReopenAndUnsavedOnesDoNot) {
    SettingsTestFolder folder;
    {
        auto store = OpenOrFail(folder.Path());
        store->SetInt("SESSION_COUNT", 3);
        store->SetString("PlayerProgress", R"({"SaveName":"PlayerProgress","UnlockedLevel":4})");
        store->SetString("chinese", "太棒了");
        store->SetInt("switches", 1);
        store->SetInt("doomed", 1);
        ASSERT_TRUE(store->Save());
        // Changes the type of a saved key. After the reopen the old number must be gone, which is
        // why GetInt below has to return its default of -1 and not 1.
        store->SetString("switches", "now a text");
        store->DeleteKey("doomed");
        ASSERT_TRUE(store->Save());
        EXPECT_EQ(store->PendingChanges(), 0u);

        store->SetInt("SESSION_COUNT", 99); // never saved
        store->SetInt("unsaved", 1);
        store->DeleteKey("chinese");
        // One change each for SESSION_COUNT, "unsaved" and "chinese"; a delete counts like a
        // write. Leaving the scope without a Save drops all three.
        EXPECT_EQ(store->PendingChanges(), 3u);
    }
    auto store = OpenOrFail(folder.Path());
    EXPECT_EQ(store->GetInt("SESSION_COUNT"), 3);
    EXPECT_EQ(store->GetString("PlayerProgress"), R"({"SaveName":"PlayerProgress","UnlockedLevel":4})");
    EXPECT_EQ(store->GetString("chinese"), "太棒了") << "an unsaved delete is lost too";
    EXPECT_EQ(store->GetString("switches"), "now a text");
    EXPECT_EQ(store->GetInt("switches", -1), -1);
    EXPECT_FALSE(store->HasKey("doomed"));
    EXPECT_FALSE(store->HasKey("unsaved"));
}

TEST(SqliteSettingsStore, DeleteAllIsSavedWithTheWritesAfterIt) {
    SettingsTestFolder folder;
    {
        auto store = OpenOrFail(folder.Path());
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        ASSERT_TRUE(store->Save());
        // The clear and the write of "c" go out in the same Save, so their order matters: a clear
        // applied last would wipe "c" as well.
        store->DeleteAll();
        store->SetInt("c", 3);
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenOrFail(folder.Path());
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 3);
}

TEST(SqliteSettingsStore, AnEmptyFileIsAFreshStore) {
    SettingsTestFolder folder;
    // SQLite treats a file of zero bytes as a new, empty database, so this must open normally,
    // unlike the short text file that is refused further down.
    SettingsTestFolder::WriteBytes(folder.File(), "");
    auto store = OpenOrFail(folder.Path());
    ASSERT_NE(store, nullptr);
    store->SetInt("a", 1);
    EXPECT_TRUE(store->Save());
}

TEST(SqliteSettingsStore, ASaveBlockedByAnotherWriterFailsOnceAndKeepsItsChanges) {
    SettingsTestFolder folder;
    // The store opens before the other connection takes its lock, so that the lock is met by Save
    // and not by Open.
    auto store = OpenOrFail(folder.Path());
    RawConnection other(folder.File());
    // BEGIN IMMEDIATE takes the write lock at once, without writing anything. It returns no rows,
    // so an empty result means it worked.
    ASSERT_EQ(other.Query("BEGIN IMMEDIATE"), std::vector<std::string>{});

    LogCapture log;
    store->SetInt("InterAdClosedTotal", 12);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(folder.File()));
    EXPECT_TRUE(log.Contains("locked"));
    EXPECT_EQ(store->PendingChanges(), 1u);
    EXPECT_EQ(store->GetInt("InterAdClosedTotal"), 12) << "reads still see the change";

    // The second Save succeeds without setting the value again, which shows that the failed one
    // kept it pending.
    ASSERT_EQ(other.Query("ROLLBACK"), std::vector<std::string>{});
    EXPECT_TRUE(store->Save());
    // Closed first, so the value read next comes from the file and not from this store's memory.
    store.reset();
    EXPECT_EQ(OpenOrFail(folder.Path())->GetInt("InterAdClosedTotal"), 12);
}

// The durability promise, tested the hard way: a child process writes and saves in a loop and
// is killed at an arbitrary moment (often inside a commit). Reopening must find an intact file
// holding every save the child finished, each one whole, and nothing it had not saved.
TEST(SqliteSettingsStore, AKillAtAnyMomentLosesOnlyUnsavedWritesAndNeverCorrupts) {
    // Each save writes this many keys of its own, so a save stored only in part shows up as
    // missing keys.
    constexpr int KEYS_PER_SAVE = 20;
    // An offset that keeps the "unsaved" values apart from the save numbers, while still telling
    // which round of the loop set them.
    constexpr int UNSAVED = 1000000;
    // Each round waits for a number of finished saves and then a little longer, so the kills land
    // at different points of the loop and on files of different sizes.
    const struct {
        int reportsBeforeKill;
        int extraMicros;
    } rounds[] = {{1, 0}, {3, 150}, {10, 400}, {25, 900}, {60, 1300}, {120, 2500}};

    for (const auto& round : rounds) {
        SettingsTestFolder folder;
        // The child reports the number of each finished save through this pipe.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // No database is open in the parent at this point, and the child opens its own after the
        // fork; an SQLite connection must not be carried across a fork.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child leaves only through _exit or the kill, so it runs no destructors and no
        // further tests. The exit codes tell the failures apart: 3 for opening, 4 for saving, 5
        // for reporting.
        if (pid == 0) {
            close(fds[0]);
            std::string error;
            auto store = SqliteSettingsStore::Open(folder.Path(), error);
            if (!store)
                _exit(3);
            for (int i = 0;; ++i) {
                for (int k = 0; k < KEYS_PER_SAVE; ++k)
                    store->SetInt("k" + std::to_string(i) + "_" + std::to_string(k), i);
                store->SetInt("counter", i);
                store->SetString("note", "saved " + std::to_string(i) + std::string(200, '.'));
                if (!store->Save())
                    _exit(4);
                // Sent only after Save has returned true, so every number the parent reads stands
                // for a save that must be found after the reopen.
                if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i))
                    _exit(5);
                // Held in memory until the next Save: lost if the kill comes first.
                store->SetInt("unsaved", UNSAVED + i);
            }
        }
        // The parent has to close its own copy of the write end, or the draining loop after the
        // kill would wait forever for an end of file.
        close(fds[1]);
        int last = -1;
        int value = 0;
        // Saves count from 0, so {10, 400} reads up to report 9 and then sleeps 400 microseconds.
        // The loop also ends if the child exits early and the pipe closes.
        while (last < round.reportsBeforeKill - 1 && read(fds[0], &value, sizeof value) == sizeof value)
            last = value;
        usleep(static_cast<useconds_t>(round.extraMicros));
        kill(pid, SIGKILL);
        int status = 0;
        // Once the child has been reaped no more reports can arrive, so the loop below collects
        // the ones sent during the extra delay and then meets the end of the pipe.
        waitpid(pid, &status, 0);
        while (read(fds[0], &value, sizeof value) == sizeof value)
            last = value;
        close(fds[0]);
        // If the child ended by itself the kill tested nothing, so the round fails and shows its
        // exit code.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own (exit " << WEXITSTATUS(status) << ")";
        SCOPED_TRACE("last reported save " + std::to_string(last));

        {
            // Checked with plain SQLite before the store opens the file, and closed again at the
            // end of the scope.
            RawConnection raw(folder.File());
            ASSERT_TRUE(raw.Ok());
            EXPECT_EQ(raw.Query("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        }
        LogCapture log;
        auto store = OpenOrFail(folder.Path());
        ASSERT_NE(store, nullptr);
        // Recovering from a kill is a normal start, so it must not log anything above the lower
        // levels.
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
        // The save after the last report may or may not have committed before the kill.
        const int counter = store->GetInt("counter", -1);
        // The child can die between a commit and its report, so with a last report of 9 the file
        // may hold save 9 or save 10, but nothing older or newer.
        EXPECT_TRUE(counter == last || counter == last + 1) << "counter " << counter;
        // Key names include the save number, so no save overwrites the keys of an earlier one and
        // all of them can still be checked.
        for (int i = 0; i <= counter; ++i)
            for (int k = 0; k < KEYS_PER_SAVE; ++k)
                ASSERT_EQ(store->GetInt("k" + std::to_string(i) + "_" + std::to_string(k), -1), i)
                    << "save " << i << " key " << k;
        for (int k = 0; k < KEYS_PER_SAVE; ++k)
            EXPECT_FALSE(store->HasKey("k" + std::to_string(counter + 1) + "_" + std::to_string(k)))
                << "part of an unfinished save was stored";
        if (counter >= 0) {
            // This key is overwritten by each save, so it must come from the same save as the
            // counter.
            EXPECT_EQ(store->GetString("note"), "saved " + std::to_string(counter) + std::string(200, '.'));
        }
        if (counter >= 1) {
            // Save i carries the value set after save i - 1: with a counter of 10 the file holds
            // 1000009, while 1000010 was only in memory.
            EXPECT_EQ(store->GetInt("unsaved", -1), UNSAVED + counter - 1)
                << "only the value set before the last committed save is stored";
        } else {
            // The key is first set after save 0, so a file that ends at save 0 does not have it
            // yet.
            EXPECT_FALSE(store->HasKey("unsaved"));
        }
    }
}

TEST(SqliteSettingsStore, DamagedFilesAreRefusedAndLeftAsFound) {
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"random bytes", "not a settings database"},
        {"a short text file", "not a settings database"},
        {"a database with a damaged page", "damaged"},
        {"a database cut short", "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsTestFolder folder;
        const std::string name = c.name;
        if (name == "random bytes") {
            // The fixed seed gives the same bytes on every run.
            std::mt19937 rng(7);
            std::string bytes(8192, '\0');
            for (auto& b : bytes)
                b = static_cast<char>(rng());
            SettingsTestFolder::WriteBytes(folder.File(), bytes);
        } else if (name == "a short text file") {
            SettingsTestFolder::WriteBytes(folder.File(), "these are my settings, honest\n");
        } else {
            // 400 values of 100 characters are at least 40,000 bytes, well above the 16,384
            // required below, so both kinds of damage hit pages in use.
            MakeSavedFile(folder.Path(), 400);
            std::string bytes = SettingsTestFolder::ReadBytes(folder.File());
            ASSERT_GT(bytes.size(), 4u * 4096u) << "the saved file spans several pages";
            // Either way the first 4096 bytes stay as they were, so the file still starts like a
            // database and must be refused as damaged. One case overwrites bytes 4096 to 8191 with
            // a pattern; the other drops the second half of the file.
            if (name == "a database with a damaged page")
                for (size_t i = 4096; i < 2 * 4096; ++i)
                    bytes[i] = static_cast<char>(0x5a ^ (i * 31));
            else
                bytes.resize(bytes.size() / 2);
            SettingsTestFolder::WriteBytes(folder.File(), bytes);
        }
        ExpectFallback(folder, c.reason);
    }
}

// Another program holding the file: the game must not wait on it or fight it.
TEST(SqliteSettingsStore, LockedFilesFallBackToMemory) {
    struct Case {
        const char* name;
        const char* holderSql;
        bool rollbackJournal; // the holder made the file without the write-ahead log
        bool inChildProcess;
    };
    // With a write-ahead log, BEGIN EXCLUSIVE keeps out other writers but not readers, so the
    // first two cases expect a refusal even where reading would still work. Exclusive locking mode
    // keeps its lock after the COMMIT, until the connection closes.
    const Case cases[] = {
        {"a writer in another process", "BEGIN EXCLUSIVE", false, true},
        {"a write transaction", "BEGIN EXCLUSIVE", false, false},
        {"exclusive locking mode",
         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE IF NOT EXISTS other (x); COMMIT",
         false, false},
        {"an exclusive lock on a rollback-journal file", "BEGIN EXCLUSIVE; INSERT INTO other VALUES (1)",
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsTestFolder folder;
        if (c.rollbackJournal) {
            RawConnection maker(folder.File());
            ASSERT_EQ(maker.Query("PRAGMA journal_mode=DELETE; CREATE TABLE other (x)"),
                      std::vector<std::string>{"delete"});
        } else {
            MakeSavedFile(folder.Path());
        }

        if (c.inChildProcess) {
            int fds[2];
            ASSERT_EQ(pipe(fds), 0);
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(fds[0]);
                // Opened after the fork, so the lock belongs to the child process alone.
                RawConnection holder(folder.File());
                auto rows = holder.Query(c.holderSql);
                // BEGIN returns no rows, so any row here is an error text.
                char ready = rows.empty() ? 'y' : 'n';
                if (write(fds[1], &ready, 1) != 1)
                    _exit(5);
                // Keeps the transaction open until the parent kills the process.
                pause();
                _exit(0);
            }
            close(fds[1]);
            char ready = 0;
            // Waits until the child has tried to take its lock, so the store is not opened too
            // early. If the child dies first, read returns 0 and the test stops.
            ASSERT_EQ(read(fds[0], &ready, 1), 1);
            close(fds[0]);
            EXPECT_EQ(ready, 'y');
            ExpectFallback(folder, "locked");
            kill(pid, SIGKILL);
            // The system drops a process's locks when it ends, so waiting here makes sure they are
            // gone before the file is reopened below.
            waitpid(pid, nullptr, 0);
        } else {
            RawConnection holder(folder.File());
            auto rows = holder.Query(c.holderSql);
            ASSERT_TRUE(rows.empty() || rows[0] == "exclusive") << rows[0];
            ExpectFallback(folder, "locked");
        }
        // The rollback-journal file was made without the store and holds no AcceptPolicy to check.
        if (!c.rollbackJournal) {
            // Once the holder is gone the file opens normally with its data intact.
            auto store = OpenOrFail(folder.Path());
            ASSERT_NE(store, nullptr);
            EXPECT_EQ(store->GetInt("AcceptPolicy"), 1);
        }
    }
}

TEST(SqliteSettingsStore, ReadOnlyFilesAndFoldersFallBackToMemory) {
    struct Case {
        const char* name;
        bool fileExists;
        bool lockFolder; // otherwise the file itself is made read-only
        const char* reason;
    };
    // The last case looks only for the file name, so it leaves the wording of the reason open.
    const Case cases[] = {
        {"read-only file", true, false, "read-only"},
        {"read-only folder, no file yet", false, true, "cannot be opened or created"},
        {"read-only folder around a saved file", true, true, "settings.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsTestFolder folder;
        if (c.fileExists)
            MakeSavedFile(folder.Path());
        const std::string target = c.lockFolder ? folder.Path() : folder.File();
        // Comes after MakeSavedFile, which still needs to write. A skip returns from the whole
        // test, so the remaining cases are not run either.
        if (!folder.MakeReadOnly(target))
            GTEST_SKIP()
                << "cannot make " << target
                << " read-only here: running as root, and this file system refuses the immutable flag";
        ExpectFallback(folder, c.reason);
    }
}

TEST(SqliteSettingsStore, AFolderPathThatIsAFileFallsBack) {
    SettingsTestFolder root;
    SettingsTestFolder::WriteBytes(root.File("plain_file"), "x");
    LogCapture log;
    auto store = OpenSettingsStore(root.File("plain_file"));
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("folder cannot be created"));
    EXPECT_EQ(SettingsTestFolder::ReadBytes(root.File("plain_file")), "x");
}

TEST(SqliteSettingsStore, AFolderNameIsOnlyEverAName) {
    SettingsTestFolder root;
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // SQLite recognises a URI only when the name starts with "file:", so the folder has to be
    // passed as a relative path; an absolute one would hide the prefix.
    ASSERT_EQ(chdir(root.Path().c_str()), 0);
    // Read as a URI this would open a throwaway in-memory database instead of a file.
    const std::string folder = "file:prefs?mode=memory&cache=shared";
    {
        auto store = OpenOrFail(folder);
        ASSERT_NE(store, nullptr);
        store->SetInt("AcceptPolicy", 1);
        EXPECT_TRUE(store->Save());
    }
    // The relative name resolves only while the working directory is still the test folder, so
    // this comes before changing back.
    auto reopened = OpenOrFail(folder);
    // Changed back before the assertion below can leave the test, since the working directory is
    // shared by the whole process.
    EXPECT_EQ(chdir(previous), 0);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("AcceptPolicy"), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(root.Path() + "/" + folder + "/settings.db"));
}
