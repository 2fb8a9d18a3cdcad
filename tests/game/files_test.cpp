// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Files that are not regular files never block, and a save never destroys the old file.
#include "file_errors.h"
#include "game/files.h"
#include "game/params.h"
#include "game/text.h"
#include "game/word_list.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The bytes that write_default_params puts on disk, so the tests also use it as the expected text
// of a file written by that call. The literal is cut after \xE9 because a hex escape swallows
// every hex digit that follows: the "fa" of "faut" would become part of it.
const std::string good_params = "1000\r\n150\r\n3\r\n50\r\nListe par d\xE9"
                                "faut\r\n";

// Compared as it stands, since this message carries no file name, unlike create_failed and
// open_failed, which format the path into theirs.
const std::string write_failed(game::msg::write_failed);

// Runs `action` on another thread; when it has not ended after five seconds, opens the pipe
// from the other end so that it ends, and fails.
std::string error_without_waiting(const fs::path& fifo, const std::function<void()>& action) {
    // The async policy forces a real thread. A deferred action would not start before get(), and
    // wait_for would report it as not ready at once.
    auto result = std::async(std::launch::async, [&] { return error_of(action); });
    if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // A non-fatal failure, so that the code below still runs and frees the thread. Returning
        // here would hang as well, because the future of std::async waits for its thread when it
        // is destroyed.
        ADD_FAILURE() << "still waiting on " << fifo;
        std::signal(SIGPIPE, SIG_IGN); // a writer let through writes to no one
        // The write end frees an action stuck opening the pipe to read, the read end one stuck
        // opening it to write. O_NONBLOCK keeps these opens from getting stuck themselves; opening
        // to write then fails when nobody reads, hence the check of fd.
        for (int flags : {O_WRONLY | O_NONBLOCK, O_RDONLY | O_NONBLOCK}) {
            int fd = ::open(fifo.c_str(), flags);
            if (fd >= 0)
                ::close(fd);
        }
    }
    return result.get();
}

// Something that is not a regular file, made at `where`; false when it cannot be made here.
using Maker = bool (*)(const fs::path& where);
// One kind of file to test; the name serves both in the skip message and as the suffix of the
// test's name.
struct Special {
    const char* name;
    Maker make;
};

// A plain open of a pipe waits for its other end, which is why the tests go through
// error_without_waiting.
bool make_fifo(const fs::path& where) {
    return ::mkfifo(where.c_str(), 0666) == 0;
}
bool make_socket(const fs::path& where) {
    static std::vector<int> kept; // listening until the end of the run
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for a final NUL, which the zeroed address supplies: with the 108
    // bytes Linux gives sun_path, 107 characters fit and 108 are refused. A refusal skips the
    // test.
    if (where.native().size() >= sizeof address.sun_path)
        return false;
    std::copy(where.native().begin(), where.native().end(), address.sun_path);
    // bind is what creates the socket's entry in the folder.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 1) != 0)
        return false;
    kept.push_back(fd);
    return true;
}
// Device 1, 3 is the null device on Linux. Making a device node takes privileges, so an ordinary
// user gets false here and the test is skipped.
bool make_null_device(const fs::path& where) {
    return ::mknod(where.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}
bool make_folder(const fs::path& where) {
    return fs::create_directory(where);
}

// Gives each test a fresh folder where both "params" and "mots.txt" are of the kind under test, so
// that one fixture serves the parameters file and the word list.
class NotARegularFile : public testing::TestWithParam<Special> {
  protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so the bodies can rely on both
        // files being there.
        if (!GetParam().make(dir.file("params")) || !GetParam().make(dir.file("mots.txt")))
            GTEST_SKIP() << "cannot make a " << GetParam().name << " here";
    }
    TempDir dir;
};

TEST_P(NotARegularFile, CannotBeOpenedAndNothingWaits) {
    const fs::path params = dir.file("params");
    game::LineList buffer;
    EXPECT_EQ(error_without_waiting(params, [&] { game::read_params(buffer, params); }),
              open_failed(params));
    game::DialogValues shown{};
    // The error text is dropped on purpose: the dialog's reader has to come back with usable
    // values instead. These are not those of good_params, as the second is 100 and not 150.
    error_without_waiting(params, [&] { shown = game::read_params_for_dialog(buffer, params); });
    EXPECT_EQ(shown, (game::DialogValues{1000, 100, 3, 50, "list_mots.txt"}));

    const fs::path words = dir.file("mots.txt");
    game::LineList in_force, builtin;
    // Two known words are loaded first, so that the last check can tell a failed load from one
    // that emptied or changed the list in force.
    in_force.load_text("chat\r\nchien\r\n");
    EXPECT_EQ(error_without_waiting(words,
                                    [&] {
                                        game::load_list_in_force(in_force, builtin,
                                                                 game::text_from_path(words));
                                    }),
              open_failed(words));
    EXPECT_EQ(in_force.text(), "chat\r\nchien\r\n");
}

TEST_P(NotARegularFile, CannotBeCreatedAndStaysAsItWas) {
    const fs::path params = dir.file("params");
    // Taken before the saves and without following links; the same type afterwards shows that no
    // regular file was put in the place of the pipe, socket, device or folder.
    const auto type = fs::symlink_status(params).type();
    game::LineList buffer;
    EXPECT_EQ(error_without_waiting(params, [&] { game::write_default_params(buffer, params); }),
              create_failed(params));
    EXPECT_EQ(error_without_waiting(params,
                                    [&] {
                                        game::write_params(buffer, params, {100, 1, 1, 0, "x"});
                                    }),
              create_failed(params));
    EXPECT_EQ(fs::symlink_status(params).type(), type);
    // Just the two entries made by SetUp: a refused save leaves no extra file behind.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"mots.txt", "params"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotARegularFile,
                         testing::Values(Special{"fifo", make_fifo}, Special{"socket", make_socket},
                                         Special{"device", make_null_device},
                                         Special{"folder", make_folder}),
                         [](const auto& info) { return info.param.name; });

TEST(Save, APipeWithAReaderIsNotWrittenEither) {
    TempDir dir;
    const fs::path fifo = dir.file("params");
    ASSERT_TRUE(make_fifo(fifo));
    // O_NONBLOCK lets the read end open before there is a writer. With this reader in place an
    // open for writing would no longer wait, so the save has to be refused for what the file is,
    // not because it would block.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    game::LineList buffer;
    EXPECT_EQ(error_without_waiting(fifo, [&] { game::write_default_params(buffer, fifo); }),
              create_failed(fifo));
    char byte;
    // 0 means that the pipe is empty and no writer holds it open. A byte written would give 1, a
    // writer still there -1.
    EXPECT_EQ(::read(reader, &byte, 1), 0); // nothing came through
    ::close(reader);
}

// A failed save leaves the old file, byte for byte, and nothing else in the folder.
void expect_old_file_kept(const fs::path& params, const std::string& old_bytes) {
    EXPECT_EQ(TempDir::read(params), old_bytes);
    game::LineList buffer;
    // Holds only when old_bytes are the text of the default parameters, as good_params is.
    EXPECT_EQ(game::read_params(buffer, params), game::default_params());
}

TEST(Save, AWriteThatFailsPartWayKeepsTheOldFile) {
    TempDir dir;
    const fs::path params = dir.write("params", good_params);
    game::LineList buffer;
    // The text to save is 112 bytes long: 16 for the four numbers with their line ends, 94 for the
    // name and 2 for its line end. Each limit therefore falls inside it: before the first byte,
    // within the first number, and twice within the name.
    for (std::size_t at : {0, 1, 20, 100}) {
        game::fail_writes_after(at);
        EXPECT_EQ(
            error_of([&] {
                game::write_params(buffer, params, {200, 20, 2, 20, std::string(90, 'x') + ".txt"});
            }),
            write_failed)
            << "failing at byte " << at;
        // Lifts the limit, without which the save after the loop could not go through.
        game::fail_writes_after(std::nullopt);
        expect_old_file_kept(params, good_params);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"params"});
    }
    game::write_params(buffer, params, {200, 20, 2, 20, "mots.txt"});
    EXPECT_EQ(TempDir::read(params), "200\r\n20\r\n2\r\n20\r\nmots.txt\r\n");
}

// A small file system of its own, mounted for the test and then filled up.
struct SmallDisk {
    explicit SmallDisk(const fs::path& where) : at(where) {
        fs::create_directory(at);
        // Mounting takes privileges. When it is refused, `at` is an ordinary folder on the real
        // disk, so a test must look at `mounted` before it calls fill().
        mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    // The tests declare the disk after their TempDir, so it is unmounted before that folder's
    // object is destroyed. MNT_DETACH works even while a file there is still open.
    ~SmallDisk() {
        if (mounted)
            ::umount2(at.c_str(), MNT_DETACH);
    }
    // Fills the rest of the disk.
    void fill() const {
        std::ofstream filler(at / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        // Up to 64 blocks of 4096 bytes, 256 KiB for a disk of 64 KiB, so the loop ends by a
        // failed write. The flush after each block makes that failure show at once in the stream's
        // state.
        for (int i = 0; i < 64 && filler; ++i)
            filler.write(block.data(), block.size()), filler.flush();
    }
    fs::path at;
    bool mounted;
};

TEST(Save, AFullDiskKeepsTheOldFile) {
    TempDir dir;
    const SmallDisk small(dir.file("disk"));
    if (!small.mounted)
        GTEST_SKIP() << "cannot mount a small file system here";
    const fs::path& disk = small.at;

    const fs::path params = disk / "params";
    game::LineList buffer;
    // Has to come before fill(), while there is still room for the old file.
    game::write_default_params(buffer, params);
    small.fill();
    // Texts of 58 and 5018 bytes: the first would fit in the 4096-byte block the old file already
    // takes up, the second would not. Both must fail and leave the old file whole.
    for (const auto& name : {std::string(40, 'y'), std::string(5000, 'z')}) {
        EXPECT_EQ(error_of([&] {
                      game::write_params(buffer, params, {200, 20, 2, 20, name});
                  }),
                  write_failed);
        expect_old_file_kept(params, good_params);
        EXPECT_EQ(names_in(disk), (std::vector<std::string>{"filler", "params"}));
    }
    // Room made again: the save goes through.
    fs::remove(disk / "filler");
    game::write_params(buffer, params, {200, 20, 2, 20, std::string(5000, 'z')});
    // line() shows only the first 4096 bytes of the name, but the file gets all of it: 16 bytes of
    // numbers, 5000 of name and 2 of line end make 5018.
    EXPECT_EQ(buffer.line(4), std::string(4096, 'z'));
    EXPECT_EQ(fs::file_size(params), 5018u);
}

// A file written in place (it has a second name) keeps its old bytes too.
TEST(Save, AFullDiskKeepsAFileWrittenInPlace) {
    TempDir dir;
    const SmallDisk disk(dir.file("disk"));
    if (!disk.mounted)
        GTEST_SKIP() << "cannot mount a small file system here";
    const fs::path params = disk.at / "params";
    game::LineList buffer;
    game::write_default_params(buffer, params);
    // Putting a new file in the place of "params" would leave "backup" with the old contents, so
    // the two names stay one file only if the bytes are written in place.
    fs::create_hard_link(params, disk.at / "backup");
    disk.fill();
    EXPECT_EQ(error_of([&] {
                  // The name must be long here: written in place, a short text could fit in the
                  // block the file already has, and the full disk would not be felt.
                  game::write_params(buffer, params, {200, 20, 2, 20, std::string(5000, 'z')});
              }),
              write_failed);
    expect_old_file_kept(params, good_params);
    EXPECT_EQ(TempDir::read(disk.at / "backup"), good_params);
    EXPECT_EQ(names_in(disk.at), (std::vector<std::string>{"backup", "filler", "params"}));

    fs::remove(disk.at / "filler");
    game::write_params(buffer, params, {200, 20, 2, 20, std::string(5000, 'z')});
    // Read through the other name, the new size proves that the link between the two was not
    // broken.
    EXPECT_EQ(fs::file_size(disk.at / "backup"), 5018u);
}

TEST(Save, AReadOnlyFileIsNotReplaced) {
    TempDir dir;
    const fs::path params = dir.write("params", good_params);
    // Replacing a file by renaming asks only for rights on the folder, so the file's own lack of
    // write permission has to be honoured separately.
    fs::permissions(params, fs::perms::owner_read | fs::perms::group_read);
    game::LineList buffer;
    EXPECT_EQ(error_of([&] {
                  game::write_params(buffer, params, {200, 20, 2, 20, "x"});
              }),
              create_failed(params));
    EXPECT_EQ(error_of([&] { game::write_default_params(buffer, params); }), create_failed(params));
    EXPECT_EQ(TempDir::read(params), good_params);
    EXPECT_EQ(fs::status(params).permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"params"});
}

TEST(Save, ALinkGoesOnNamingTheNewFileWhichKeepsItsPermissions) {
    TempDir dir;
    const fs::path real = dir.write("real-params", good_params);
    // Owner only, narrower than new files usually get, so that a replacement made with default
    // permissions would be noticed.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    // The target is relative, and so is looked up in the link's own folder and not in the current
    // one.
    fs::create_symlink("real-params", dir.file("params"));
    game::LineList buffer;
    game::write_params(buffer, dir.file("params"), {200, 20, 2, 20, "x"});
    EXPECT_TRUE(fs::is_symlink(dir.file("params")));
    EXPECT_EQ(TempDir::read(real), "200\r\n20\r\n2\r\n20\r\nx\r\n");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
