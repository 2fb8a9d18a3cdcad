// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves of the parameters file killed at random moments, as a crash or a power button would
// stop them. Each save runs in a process of its own, which is killed (SIGKILL) at a random
// moment of its save for most saves; after each one the file must read as the old values or
// the new ones, whole. After the run, one more save must leave no temporary file behind.
//
// Usage: save_kills [SAVES [FOLDER]]   (200 saves by default, in the system's temporary folder;
// about four saves in five are killed, at a moment drawn evenly within a typical save's time)
//
// Set-ups: the user's own file (replaced through a temporary file); the same file with a
// second name (written in place); and, as root, a class file of mode 664 saved by a pupil
// (another user, written in place). Prints, for each: the saves, the kills that landed during
// a save, how the file was found after each, the kills that left a temporary file, and the
// temporary files found after the saves that were not killed and after the final save. Exits
// with 1 when a file was found broken or a temporary file was left after a save not killed.
#include "game/params.h"
#include "game/text.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Two sets of values of different lengths, so that a file written in place is cut as well.
const game::DialogValues short_values{100, 10, 1, 0, "a.txt"};
const game::DialogValues long_values{10000, 10000, 10, 100, std::string(300, 'm') + ".txt"};

std::string bytes_of(const game::DialogValues& v) {
    return std::to_string(v.word_interval) + "\r\n" + std::to_string(v.words_per_game) + "\r\n" +
           std::to_string(v.target_count) + "\r\n" + std::to_string(v.target_percent) + "\r\n" +
           v.word_list_name + "\r\n";
}

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int temp_files(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".params-", 0) == 0)
            ++count;
    return count;
}

struct SetUp {
    const char* name;
    std::function<void(const fs::path& folder)> make;
    uid_t uid; // the saver: 0 for the process as it is
    gid_t gid;
};

struct Outcome {
    int saves = 0, kills = 0, old_whole = 0, new_whole = 0, new_then_old_end = 0, broken = 0;
    int kills_leaving_temp_files = 0;     // kills after which a temporary file was there
    int temp_files_after_whole_saves = 0; // temporary files after the saves not killed
    int temp_files_after = 0;             // after the final save
};

// Runs one save of `values` in a child process; kills it `delay` after it starts saving when
// asked to. Returns the time the save took and whether a kill landed before it ended.
std::pair<Clock::duration, bool> save_in_child(const SetUp& setup, const fs::path& params,
                                               const game::DialogValues& values,
                                               std::optional<Clock::duration> kill_after) {
    int ready[2];
    if (::pipe(ready) != 0)
        std::exit(2);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        if (setup.uid != 0) {
            const gid_t groups[] = {61000};
            if (::setgroups(1, groups) != 0 || ::setresgid(setup.gid, setup.gid, setup.gid) ||
                ::setresuid(setup.uid, setup.uid, setup.uid))
                ::_exit(3);
        }
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1)
            ::_exit(4);
        try {
            game::LineList buffer;
            game::write_params(buffer, params, values);
        } catch (const game::Error&) {
            ::_exit(5);
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte;
    if (::read(ready[0], &byte, 1) != 1)
        std::exit(2);
    ::close(ready[0]);
    const auto start = Clock::now();
    if (kill_after) {
        std::this_thread::sleep_for(*kill_after);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const auto took = Clock::now() - start;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "a save failed (%d)\n", WEXITSTATUS(status));
        std::exit(2);
    }
    return {took, WIFSIGNALED(status)};
}

Outcome run(const SetUp& setup, const fs::path& folder, int saves, std::mt19937& random) {
    fs::create_directories(folder);
    setup.make(folder);
    const fs::path params = folder / "params";
    const game::DialogValues* current = &short_values;

    // How long a save takes here, from the moment it starts.
    std::vector<Clock::duration> times;
    for (int i = 0; i < 21; ++i) {
        current = i % 2 ? &short_values : &long_values;
        times.push_back(save_in_child(setup, params, *current, std::nullopt).first);
    }
    std::nth_element(times.begin(), times.begin() + 10, times.end());
    const auto typical = std::chrono::duration_cast<std::chrono::microseconds>(times[10]);

    Outcome out;
    std::bernoulli_distribution kill(0.8);
    std::uniform_int_distribution<long> moment(0, typical.count());
    for (int i = 0; i < saves; ++i) {
        const game::DialogValues* next = current == &short_values ? &long_values : &short_values;
        std::optional<Clock::duration> kill_after;
        if (kill(random))
            kill_after = std::chrono::microseconds(moment(random));
        const bool killed = save_in_child(setup, params, *next, kill_after).second;
        ++out.saves;
        out.kills += killed;
        const std::string now = read(params);
        const std::string old_bytes = bytes_of(*current), new_bytes = bytes_of(*next);
        if (now == old_bytes) {
            ++out.old_whole;
        } else if (now == new_bytes) {
            ++out.new_whole;
            current = next;
        } else if (now.size() == old_bytes.size() && now.rfind(new_bytes, 0) == 0 &&
                   now.substr(new_bytes.size()) == old_bytes.substr(new_bytes.size())) {
            // Stopped between writing the new lines and cutting the end: reads as the new values.
            game::LineList buffer;
            if (game::read_params_for_dialog(buffer, params) == *next)
                ++out.new_then_old_end;
            else
                ++out.broken;
            current = next;
        } else {
            ++out.broken;
            std::fprintf(stderr, "broken after save %d: %zu bytes\n", i, now.size());
        }
        const int temps = temp_files(folder);
        if (killed)
            out.kills_leaving_temp_files += temps > 0;
        else
            out.temp_files_after_whole_saves += temps;
    }
    save_in_child(setup, params, short_values, std::nullopt);
    out.temp_files_after = temp_files(folder);
    if (read(params) != bytes_of(short_values))
        ++out.broken;
    std::printf("%s: a save takes %lld us\n"
                "  %d saves, %d killed during the save; the file read: old whole %d, new whole %d, "
                "new lines + old end %d, broken %d\n"
                "  kills that left a temporary file %d; temporary files after the saves not "
                "killed %d; after the final save %d\n",
                setup.name, static_cast<long long>(typical.count()), out.saves, out.kills,
                out.old_whole, out.new_whole, out.new_then_old_end, out.broken,
                out.kills_leaving_temp_files, out.temp_files_after_whole_saves,
                out.temp_files_after);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const int saves = argc > 1 ? std::atoi(argv[1]) : 200;
    const fs::path base = (argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path()) /
                          ("brv-save-kills-" + std::to_string(::getpid()));
    std::random_device seed;
    std::mt19937 random(seed());
    std::vector<SetUp> setups{
        {"own file (replaced)",
         [](const fs::path& folder) { std::ofstream(folder / "params") << "x\r\n"; }, 0, 0},
        {"file with a second name (in place)",
         [](const fs::path& folder) {
             std::ofstream(folder / "params") << "x\r\n";
             fs::create_hard_link(folder / "params", folder.parent_path() / "second-name");
         },
         0, 0},
    };
    if (::geteuid() == 0)
        setups.push_back({"class file saved by a pupil (in place)",
                          [](const fs::path& folder) {
                              ::chown(folder.c_str(), 0, 61000);
                              ::chmod(folder.c_str(), 0775);
                              std::ofstream(folder / "params") << "x\r\n";
                              ::chown((folder / "params").c_str(), 0, 61000);
                              ::chmod((folder / "params").c_str(), 0664);
                          },
                          61001, 61001});
    else
        std::printf("(not root: the class file saved by a pupil is left out)\n");
    bool ok = true;
    int n = 0;
    for (const auto& setup : setups) {
        const fs::path room = base / std::to_string(++n);
        fs::create_directories(room);
        ::chmod(base.c_str(), 0755);
        ::chmod(room.c_str(), 0755);
        const Outcome out = run(setup, room / "brv", saves, random);
        ok = ok && out.broken == 0 && out.temp_files_after == 0 &&
             out.temp_files_after_whole_saves == 0;
    }
    fs::remove_all(base);
    return ok ? 0 : 1;
}
