// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saving the parameters keeps what a school set up around the file: everyone who could write
// it still can, with its owner, group, permissions, links and other names kept; and a save
// leaves no temporary file behind, nor lets earlier ones pile up.
#include "file_errors.h"
#include "game/files.h"
#include "game/params.h"
#include "game/text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// After windows.h.
#include <cstdint>
#else
#include <csignal>
#include <cstdint>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

const std::string old_bytes = "1000\r\n150\r\n3\r\n50\r\nListe par d\xE9"
                              "faut\r\n";

std::string file_of(const game::DialogValues& v) {
    return std::to_string(v.word_interval) + "\r\n" + std::to_string(v.words_per_game) + "\r\n" +
           std::to_string(v.target_count) + "\r\n" + std::to_string(v.target_percent) + "\r\n" +
           v.word_list_name + "\r\n";
}

const game::DialogValues first_values{200, 20, 2, 20, "mots de la classe.txt"};
const game::DialogValues second_values{5000, 300, 10, 100, "x"};

unsigned long this_process() {
#ifdef _WIN32
    return ::GetCurrentProcessId();
#else
    return static_cast<unsigned long>(::getpid());
#endif
}

// A name of a temporary file of a save of "params".
std::string temp_name(unsigned long process, unsigned n) {
    return ".params-" + std::to_string(process) + "-" + std::to_string(n);
}
// A process number that no running program has.
constexpr unsigned long gone_process = 999999999;

void make_old(const fs::path& file) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::minutes(2));
}

enum class Who {
    self,       // the test itself, whoever runs it
    pupil,      // a pupil: another user when the test runs as root, else the test itself
    other_pupil // another pupil of the same class: only as root
};

#ifndef _WIN32
struct Person {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};
#endif

// The home folder of a pupil, with its data folder "brv", and the people of a classroom.
struct Classroom {
    TempDir dir;
    fs::path brv = dir.file("brv");
    fs::path params = brv / "params";
#ifndef _WIN32
    bool root = ::geteuid() == 0;
    static constexpr gid_t class_group = 61000;
    Person technician{0, 0, {}};
    Person pupil = root ? Person{61001, 61001, {class_group}} : Person{::getuid(), ::getgid(), {}};
    Person other_pupil{61002, 61002, {class_group}};

    ~Classroom() {
        // A locked folder is unlocked so that it can be removed.
        std::error_code ec;
        fs::permissions(brv, fs::perms::owner_all, fs::perm_options::add, ec);
    }
    // Gives `file` (not followed when a link) to `owner` and `group` where the test may.
    void give(const fs::path& file, uid_t owner, gid_t group) const {
        if (root) {
            EXPECT_EQ(::lchown(file.c_str(), owner, group), 0) << file;
        }
    }
    void give(const fs::path& file, const Person& person) const {
        give(file, person.uid, person.gid);
    }
#endif
    // Gives `file` to the pupil (the test itself when it is not root).
    void pupils(const fs::path& file) const {
#ifndef _WIN32
        give(file, pupil);
#else
        (void)file;
#endif
    }

    // A file of the pupil's.
    fs::path plant(const fs::path& file, const std::string& bytes = old_bytes) const {
        fs::create_directories(file.parent_path());
        dir.write(file, bytes);
        pupils(file);
        return file;
    }

    // Saves `values` as `who` and tells the error shown, or nothing.
    std::string save_as(Who who, const game::DialogValues& values) const {
        auto save = [&] {
            game::LineList buffer;
            game::write_params(buffer, params, values);
        };
#ifdef _WIN32
        (void)who;
        return error_of(save);
#else
        if (who == Who::self || !root) {
            const mode_t mask = ::umask(002);
            const std::string error = error_of(save);
            ::umask(mask);
            return error;
        }
        // A pupil saves in a process of their own.
        const Person& person = who == Who::pupil ? pupil : other_pupil;
        int pipe_ends[2];
        if (::pipe(pipe_ends) != 0)
            return "(no pipe)";
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe_ends[0]);
            if (::setgroups(person.groups.size(), person.groups.data()) != 0 ||
                ::setresgid(person.gid, person.gid, person.gid) != 0 ||
                ::setresuid(person.uid, person.uid, person.uid) != 0)
                ::_exit(2);
            ::umask(002);
            const std::string error = error_of(save);
            const bool told = ::write(pipe_ends[1], error.data(), error.size()) ==
                              static_cast<ssize_t>(error.size());
            ::_exit(told ? 0 : 3);
        }
        ::close(pipe_ends[1]);
        std::string error;
        char chunk[512];
        for (ssize_t n; (n = ::read(pipe_ends[0], chunk, sizeof chunk)) > 0;)
            error.append(chunk, static_cast<std::size_t>(n));
        ::close(pipe_ends[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return "(the pupil's process failed: " + std::to_string(status) + ")";
        return error;
#endif
    }
};

#ifndef _WIN32
constexpr const char* acl_attribute = "system.posix_acl_access";

// The access list that "setfacl -m u:<other>:rw" gives a file of mode 644, as the system
// stores it.
std::string access_list_for(uid_t other) {
    std::string out;
    auto put = [&](auto value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); };
    auto entry = [&](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
        put(tag);
        put(permissions);
        put(id);
    };
    const std::uint32_t none = UINT32_MAX;
    put(std::uint32_t{2}); // version
    entry(0x01, 6, none);  // the owner: read and write
    entry(0x02, 6, other); // the other pupil: read and write
    entry(0x04, 4, none);  // the group: read
    entry(0x10, 6, none);  // at most read and write for the two above
    entry(0x20, 4, none);  // everyone else: read
    return out;
}
#endif

// What a user sees of the parameters file: the file at the end of its links.
struct Seen {
    bool exists = false;
    std::string bytes;
    std::uint64_t id = 0; // the same while the file is written in place, new when replaced
    std::string link;     // where brv/params points to, when it is a link
#ifndef _WIN32
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    nlink_t names = 0;
#endif
};

Seen seen(const fs::path& params) {
    Seen out;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(params, ec)))
        out.link = fs::read_symlink(params).string();
    out.exists = fs::exists(params, ec);
    if (!out.exists)
        return out;
    out.bytes = TempDir::read(params);
#ifdef _WIN32
    HANDLE file = ::CreateFileW(params.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION facts{};
    if (file != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(file, &facts))
        out.id = (std::uint64_t{facts.nFileIndexHigh} << 32) | facts.nFileIndexLow;
    ::CloseHandle(file);
#else
    struct stat facts {};
    ::stat(params.c_str(), &facts);
    out.id = facts.st_ino;
    out.owner = facts.st_uid;
    out.group = facts.st_gid;
    out.mode = facts.st_mode & 07777;
    out.names = facts.st_nlink;
#endif
    return out;
}

// How a save goes.
enum class Way {
    made,     // a new file
    replaced, // a new file in the place of the old one, whole at once
    in_place, // the file itself written again
    refused   // "Impossible de créer le fichier", and the file as it was
};

struct Save {
    Who who;
    game::DialogValues values;
    Way way;
};

struct Setting {
    const char* name;
    bool needs_other_users;
    std::function<void(Classroom&)> make;
    std::vector<Save> saves;
    std::function<void(Classroom&)> check; // after the saves
};

void PrintTo(const Setting& setting, std::ostream* out) {
    *out << setting.name;
}

class ClassroomSetUp : public testing::TestWithParam<Setting> {};

// Each save gives the new values to whoever reads the file, or the creation error and the old
// file; the file keeps its owner, group, permissions and other names, and a link stays.
TEST_P(ClassroomSetUp, EveryoneWhoCouldWriteTheFileStillCan) {
    const Setting& setup = GetParam();
    Classroom room;
#ifndef _WIN32
    if (setup.needs_other_users && !room.root)
        GTEST_SKIP() << "other users are needed: run as root";
#endif
    setup.make(room);
    if (IsSkipped())
        return;
    for (const Save& save : setup.saves) {
        const Seen before = seen(room.params);
        const std::string error = room.save_as(save.who, save.values);
        const Seen after = seen(room.params);
        if (save.way == Way::refused) {
            EXPECT_EQ(error, create_failed(room.params));
            EXPECT_EQ(after.exists, before.exists);
            EXPECT_EQ(after.bytes, before.bytes);
            EXPECT_EQ(after.id, before.id);
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(after.bytes, file_of(save.values));
            EXPECT_EQ(before.exists, save.way != Way::made);
            if (save.way == Way::in_place) {
                EXPECT_EQ(after.id, before.id) << "the file was replaced";
            }
            if (save.way == Way::replaced) {
                EXPECT_NE(after.id, before.id) << "the file was written in place";
            }
        }
        EXPECT_EQ(after.link, before.link);
#ifndef _WIN32
        if (before.exists) {
            EXPECT_EQ(after.owner, before.owner);
            EXPECT_EQ(after.group, before.group);
            EXPECT_EQ(after.mode, before.mode) << std::oct << after.mode << " " << before.mode;
            EXPECT_EQ(after.names, before.names);
        }
#endif
    }
    setup.check(room);
}

std::vector<Setting> setups() {
    std::vector<Setting> out;
#ifndef _WIN32
    // The technician's file, written by the pupils of the class through the group.
    out.push_back({"shared_file_of_the_class",
                   true,
                   [](Classroom& room) {
                       fs::create_directory(room.brv);
                       room.give(room.brv, 0, Classroom::class_group);
                       fs::permissions(room.brv, fs::perms(0775));
                       room.dir.write(room.params, old_bytes);
                       room.give(room.params, 0, Classroom::class_group);
                       fs::permissions(room.params, fs::perms(0664));
                   },
                   {{Who::pupil, first_values, Way::in_place},
                    {Who::other_pupil, second_values, Way::in_place}},
                   [](Classroom& room) {
                       EXPECT_EQ(names_in(room.brv), std::vector<std::string>{"params"});
                   }});
    // A class folder whose new files belong to the class: the first pupil makes the file.
    out.push_back(
        {"file_made_by_the_first_pupil_in_a_class_folder",
         true,
         [](Classroom& room) {
             fs::create_directory(room.brv);
             room.give(room.brv, 0, Classroom::class_group);
             ::chmod(room.brv.c_str(), 02775);
         },
         {{Who::pupil, first_values, Way::made}, {Who::other_pupil, second_values, Way::in_place}},
         [](Classroom& room) {
             const Seen file = seen(room.params);
             EXPECT_EQ(file.owner, room.pupil.uid);
             EXPECT_EQ(file.group, Classroom::class_group);
             EXPECT_EQ(file.mode, 0664u) << std::oct << file.mode;
             EXPECT_EQ(names_in(room.brv), std::vector<std::string>{"params"});
         }});
    // A pupil's file given to the class: the pupil's saves keep the class's group.
    out.push_back({"pupil_file_given_to_the_class",
                   true,
                   [](Classroom& room) {
                       room.plant(room.params);
                       room.give(room.params, room.pupil.uid, Classroom::class_group);
                       fs::permissions(room.params, fs::perms(0664));
                       room.pupils(room.brv);
                   },
                   {{Who::pupil, first_values, Way::replaced},
                    {Who::other_pupil, second_values, Way::in_place}},
                   [](Classroom& room) {
                       EXPECT_EQ(names_in(room.brv), std::vector<std::string>{"params"});
                   }});
    // A pupil's file that an access list lets another pupil write too.
    out.push_back(
        {"file_shared_through_an_access_list",
         true,
         [](Classroom& room) {
             room.plant(room.params);
             room.pupils(room.brv);
             const std::string list = access_list_for(room.other_pupil.uid);
             if (::setxattr(room.params.c_str(), acl_attribute, list.data(), list.size(), 0) != 0)
                 GTEST_SKIP() << "no access lists here";
         },
         {{Who::pupil, first_values, Way::in_place},
          {Who::other_pupil, second_values, Way::in_place}},
         [](Classroom& room) {
             EXPECT_GT(::getxattr(room.params.c_str(), acl_attribute, nullptr, 0), 0);
             EXPECT_EQ(names_in(room.brv), std::vector<std::string>{"params"});
         }});
    // The technician saves a pupil's file: it stays the pupil's.
    out.push_back({"pupil_file_saved_by_the_technician",
                   true,
                   [](Classroom& room) {
                       room.plant(room.params);
                       room.pupils(room.brv);
                       fs::permissions(room.params, fs::perms(0644));
                   },
                   {{Who::self, first_values, Way::in_place}},
                   [](Classroom& room) {
                       EXPECT_EQ(seen(room.params).owner, room.pupil.uid);
                       EXPECT_EQ(names_in(room.brv), std::vector<std::string>{"params"});
                   }});
    // A folder locked so that nothing can be added to it, and a file that may be written.
    out.push_back(
        {"locked_folder",
         false,
         [](Classroom& room) {
             room.plant(room.params);
             fs::permissions(room.params, fs::perms(0644));
             room.pupils(room.brv);
             fs::permissions(room.brv, fs::perms(0555));
         },
         {{Who::pupil, first_values, Way::in_place}, {Who::pupil, second_values, Way::in_place}},
         [](Classroom& room) {
             EXPECT_EQ(names_in(room.brv), std::vector<std::string>{"params"});
         }});
    // A link to a shared place where the file is not yet: the save makes it there.
    out.push_back(
        {"link_to_a_file_not_there_yet",
         false,
         [](Classroom& room) {
             fs::create_directories(room.dir.file("shared"));
             room.pupils(room.dir.file("shared"));
             fs::create_directory(room.brv);
             fs::create_symlink("../shared/params", room.params);
             room.pupils(room.brv);
             room.pupils(room.params);
         },
         {{Who::pupil, first_values, Way::made}, {Who::pupil, second_values, Way::replaced}},
         [](Classroom& room) {
             const Seen file = seen(room.params);
             EXPECT_EQ(file.link, "../shared/params");
             EXPECT_EQ(file.owner, room.pupil.uid);
             EXPECT_EQ(file.mode, 0664u) << std::oct << file.mode;
             EXPECT_EQ(names_in(room.dir.file("shared")), std::vector<std::string>{"params"});
             EXPECT_EQ(names_in(room.brv), std::vector<std::string>{"params"});
         }});
    // A link to a USB stick that is not plugged in: nothing can be made, the link stays.
    out.push_back({"link_to_a_stick_not_plugged_in",
                   false,
                   [](Classroom& room) {
                       fs::create_directory(room.brv);
                       fs::create_symlink(room.dir.file("stick") / "params", room.params);
                       room.pupils(room.brv);
                   },
                   {{Who::pupil, first_values, Way::refused}},
                   [](Classroom& room) {
                       EXPECT_FALSE(fs::exists(room.dir.file("stick")));
                       EXPECT_EQ(names_in(room.brv), std::vector<std::string>{"params"});
                   }});
    // Links, one after the other, to a file that is there.
    out.push_back(
        {"links_to_a_file_that_is_there",
         false,
         [](Classroom& room) {
             const fs::path shared = room.dir.file("shared");
             room.plant(shared / "params-real");
             fs::permissions(shared / "params-real", fs::perms(0640));
             room.pupils(shared);
             fs::create_symlink("params-real", shared / "params-link");
             fs::create_directory(room.brv);
             fs::create_symlink(shared / "params-link", room.params);
         },
         {{Who::pupil, first_values, Way::replaced}},
         [](Classroom& room) {
             const fs::path shared = room.dir.file("shared");
             EXPECT_EQ(fs::read_symlink(shared / "params-link"), "params-real");
             EXPECT_EQ(names_in(shared), (std::vector<std::string>{"params-link", "params-real"}));
         }});
#endif
    // The file under a second name (a hard link): both names give the new values.
    out.push_back({"file_with_another_name",
                   false,
                   [](Classroom& room) {
                       room.plant(room.params);
                       fs::create_hard_link(room.params, room.dir.file("backup"));
                       room.pupils(room.brv);
                   },
                   {{Who::pupil, first_values, Way::in_place}},
                   [](Classroom& room) {
                       EXPECT_EQ(TempDir::read(room.dir.file("backup")), file_of(first_values));
                       EXPECT_EQ(names_in(room.brv), std::vector<std::string>{"params"});
                   }});
    // Temporary files of earlier saves: those of a game that is gone, or older than a minute,
    // go; those that a running game may be writing stay, and so does anything else.
    out.push_back(
        {"left_overs",
         false,
         [](Classroom& room) {
             const unsigned long running = this_process();
             room.plant(room.params);
             room.pupils(room.brv);
             room.plant(room.brv / temp_name(gone_process, 1), "gone");
             room.plant(room.brv / temp_name(running, 2), "running");
             make_old(room.plant(room.brv / temp_name(running, 3), "old"));
             fs::create_directory(room.brv / temp_name(gone_process, 4));
             for (const char* name : {".params-12-x", ".parameters-999999999-1",
                                      "params-999999999-1", ".params-999999999-1-2"})
                 make_old(room.plant(room.brv / name, "not ours"));
#ifndef _WIN32
             fs::create_symlink("params", room.brv / temp_name(gone_process, 5));
             if (room.root)
                 room.give(room.plant(room.brv / temp_name(gone_process, 6)), room.other_pupil);
#else
             make_old(room.plant(room.brv / "params.tmp7"));
             room.plant(room.brv / "params.tmp8");
#endif
         },
         {{Who::pupil, first_values, Way::replaced}},
         [](Classroom& room) {
             std::vector<std::string> kept{".parameters-999999999-1",    ".params-12-x",
                                           ".params-999999999-1-2",      temp_name(gone_process, 4),
                                           temp_name(this_process(), 2), "params",
                                           "params-999999999-1"};
#ifndef _WIN32
             kept.push_back(temp_name(gone_process, 5));
             if (room.root)
                 kept.push_back(temp_name(gone_process, 6));
#else
             kept.push_back("params.tmp8");
#endif
             std::sort(kept.begin(), kept.end());
             EXPECT_EQ(names_in(room.brv), kept);
         }});
    // The names that the next saves of this game would take are all taken: saves go on.
    out.push_back(
        {"more_left_overs_than_a_hundred",
         false,
         [](Classroom& room) {
             fs::create_directory(room.brv);
             room.dir.write(room.params, old_bytes); // the test's own file
             for (unsigned n = 1; n <= 150; ++n)
                 room.plant(room.brv / temp_name(this_process(), n), "running");
             for (unsigned n = 0; n < 100; ++n)
                 room.plant(room.brv / ("params.tmp" + std::to_string(n)), "running");
         },
         {{Who::self, first_values, Way::replaced}, {Who::self, second_values, Way::replaced}},
         [](Classroom& room) { EXPECT_EQ(names_in(room.brv).size(), 251u); }});
    // A read-only file stays so.
    out.push_back({"read_only_file",
                   false,
                   [](Classroom& room) {
                       room.plant(room.params);
                       room.pupils(room.brv);
                       fs::permissions(room.params, fs::perms::owner_read | fs::perms::group_read |
                                                        fs::perms::others_read);
                   },
                   {{Who::pupil, first_values, Way::refused}},
                   [](Classroom& room) {
                       EXPECT_EQ(names_in(room.brv), std::vector<std::string>{"params"});
                   }});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Saves, ClassroomSetUp, testing::ValuesIn(setups()),
                         [](const auto& info) { return std::string(info.param.name); });

// A write that fails part-way through a file written in place (it has another name) leaves
// the old bytes under both names.
TEST(SaveInPlace, AWriteThatFailsPartWayKeepsTheOldFile) {
    TempDir dir;
    const fs::path params = dir.write("params", old_bytes);
    fs::create_hard_link(params, dir.file("backup"));
    for (std::size_t at : {0, 1, 20}) {
        game::fail_writes_after(at);
        EXPECT_EQ(
            error_of([&] {
                game::LineList buffer;
                game::write_params(buffer, params, {200, 20, 2, 20, std::string(90, 'x') + ".txt"});
            }),
            std::string(game::msg::write_failed))
            << "failing at byte " << at;
        game::fail_writes_after(std::nullopt);
        EXPECT_EQ(TempDir::read(params), old_bytes);
        EXPECT_EQ(TempDir::read(dir.file("backup")), old_bytes);
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"backup", "params"}));
    }
}

// A game stopped in the middle of a save (here by the system, as the file grows past what it
// may write) leaves its temporary file and the old parameters; the next save, by another game,
// removes that file, whatever name the stopped game gave it.
TEST(SaveStoppedHalfWay, LeavesATemporaryFileThatTheNextSaveRemoves) {
#ifdef _WIN32
    GTEST_SKIP() << "a save stopped by the system is made with POSIX resource limits";
#else
    TempDir dir;
    fs::create_directory(dir.file("brv"));
    const fs::path params = dir.write("brv/params", old_bytes);
    const pid_t game = ::fork();
    ASSERT_NE(game, -1);
    if (game == 0) {
        // The stopped game: nothing but the save, which the system stops at its 8th byte.
        const rlimit limit{8, 8};
        ::signal(SIGXFSZ, SIG_DFL);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        game::LineList buffer;
        try {
            game::write_params(buffer, params, first_values);
        } catch (...) {
        }
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(game, &status, 0), game);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
    EXPECT_EQ(TempDir::read(params), old_bytes);
    const auto left = names_in(dir.file("brv"));
    ASSERT_EQ(left.size(), 2u) << "the stopped save left no temporary file";
    const std::string left_over = left[0] == "params" ? left[1] : left[0];
    EXPECT_EQ(TempDir::read(dir.file("brv") / left_over).size(), 8u);

    game::LineList buffer;
    game::write_params(buffer, params, second_values);
    EXPECT_EQ(TempDir::read(params), file_of(second_values));
    EXPECT_EQ(names_in(dir.file("brv")), std::vector<std::string>{"params"})
        << left_over << " was left";
#endif
}

} // namespace
