#include "start_names_list.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "command.h"
#include "csv_exchange.h"
#include "failure.h"

namespace kithly::bench {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void die(const std::string& what) {
  fail("start_names_list: " + what);
}

double seconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

void import_book(int people, const std::string& directory, const std::string& program) {
  const std::string csv = directory + "/people.csv";
  write_people_csv(people, csv);
  const std::string tool = (std::filesystem::path(program).parent_path() / "kithly-tool").string();
  if (run({tool, {"import", directory, csv}, "/dev/null"}) != 0)
    die("the import into " + directory + " failed");
  std::filesystem::remove(csv);
}

// The program on the master side of a pseudo-terminal of 80 by 25.
class Session {
 public:
  Session(const std::string& program, const std::string& directory) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    // Taken before the fork, so the cost of creating the process and loading the program is part
    // of the first figure.
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) die("forkpty failed");
    if (pid_ == 0) {
      // A fixed terminal type and locale make the output the same on every machine. LC_ALL has to
      // go because it overrides LANG.
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      execl(program.c_str(), "kithly", "-d", directory.c_str(), static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit leaves the buffers and exit handlers copied from the
      // parent alone.
      _exit(127);
    }
  }
  // Output is drained until a second of silence or the end of the terminal, so the program cannot
  // hang on a full terminal buffer while it shuts down. waitpid then collects it, leaving no
  // zombie behind.
  ~Session() {
    kill(pid_, SIGTERM);
    while (read_some(1000)) {
    }
    close(master_);
    waitpid(pid_, nullptr, 0);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Clock::time_point started() const { return started_; }

  // Reads until output holding `text` has come since the last key and then nothing for a
  // while: the screen is written out. The time of the last byte.
  Clock::time_point written_out(const std::string& text) {
    const Clock::time_point give_up = Clock::now() + std::chrono::seconds(30);
    // The test for empty output matters when `text` is "": find would succeed at once, but this
    // way at least one byte must arrive. A single second without output ends the run, well before
    // the 30-second limit.
    while (output_.empty() || output_.find(text) == std::string::npos) {
      if (Clock::now() > give_up || !read_some(1000))
        die("no \"" + text + "\" on the screen; last output: " +
            output_.substr(output_.size() - std::min<std::size_t>(output_.size(), 300)));
    }
    while (read_some(kQuietMs)) {
    }
    // With the last byte at 40 ms the quiet is noticed at about 140 ms, yet 40 ms is what counts.
    return last_byte_;
  }

  bool shows(const std::string& text) const { return output_.find(text) != std::string::npos; }

  // Types `keys`; the time they were sent.
  Clock::time_point type(const std::string& keys) {
    // Forgetting the earlier output keeps written_out and shows from matching text of the screen
    // before. The clock is read before the write, so a quick answer cannot precede it.
    output_.clear();
    const Clock::time_point sent = Clock::now();
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
      die("cannot type on the terminal");
    return sent;
  }

 private:
  static constexpr int kQuietMs = 100;

  // False means a timeout, an error or a closed terminal alike; callers take each as "nothing more
  // came".
  bool read_some(int timeout_ms) {
    pollfd input{master_, POLLIN, 0};
    if (poll(&input, 1, timeout_ms) <= 0) return false;
    std::array<char, 65536> buffer;
    const ssize_t n = read(master_, buffer.data(), buffer.size());
    if (n <= 0) return false;
    last_byte_ = Clock::now();
    output_.append(buffer.data(), static_cast<std::size_t>(n));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  Clock::time_point started_;
  Clock::time_point last_byte_;
  std::string output_;
};

constexpr std::chrono::milliseconds kMenuTones{1000};

// A book's first start asks for the user's name before the main menu; later starts go
// straight to it.
StartTiming start_once(const std::string& program, const std::string& directory, bool first) {
  Session session(program, directory);
  StartTiming timing;
  timing.to_date_seconds =
      seconds_between(session.started(), session.written_out("Today's date is:"));
  Clock::time_point enter = session.type("\r");
  timing.to_menu_seconds = seconds_between(enter, session.written_out(""));
  // The form appears while the book has no name yet. Seeing it on a later start means the name was
  // not kept, and the menu time would really be the form's.
  if (session.shows("Your Name:")) {
    if (!first) die("the user's name was asked for again");
    session.type("Bench\x1b[21~");  // F10 takes the form
    session.written_out("");
  }
  // The main menu may play its six tones first, keys waiting meanwhile: they are no part
  // of the time the program takes.
  std::this_thread::sleep_for(kMenuTones);
  enter = session.type("\r");
  timing.to_list_seconds = seconds_between(enter, session.written_out(" Names "));
  return timing;
}

// Takes a copy to sort, and needs at least one value. Three values give index 1, the middle one;
// an even count gives the upper of the two middle ones.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

StartTiming time_start_names_list(int people, const std::string& directory,
                                  const std::string& program) {
  import_book(people, directory, program);
  // Its timings are dropped: it fills in the user's name, so the measured starts go straight to
  // the menu.
  start_once(program, directory, true);
  std::vector<double> date, menu, list;
  for (int round = 0; round < 3; ++round) {
    StartTiming t = start_once(program, directory, false);
    date.push_back(t.to_date_seconds);
    menu.push_back(t.to_menu_seconds);
    list.push_back(t.to_list_seconds);
  }
  // Each part has its own median, so the three may come from different rounds and their total need
  // not match any one start.
  return {median(date), median(menu), median(list)};
}

}  // namespace kithly::bench
