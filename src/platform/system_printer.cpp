#include "platform/system_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/pdf_print_job.h"
#include "platform/replacing_file.h"
#include "platform/write_all.h"
#include "platform/write_behind_job.h"

namespace kithly::platform {
namespace {

constexpr const char* kDefaultFile = "KITHLY.PRN";
constexpr int kPipeBytes = 4096;

std::string system_error(int error_number) {
  return std::strerror(error_number);
}

// A command that has stopped reading must not kill the program with SIGPIPE: the signal
// is held back during the write and, when the write raised it, taken away again.
ssize_t write_to_pipe(int fd, std::string_view bytes) {
  sigset_t pipe_signal;
  sigset_t pending;
  sigset_t old_mask;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigpending(&pending);
  const bool was_pending = sigismember(&pending, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
  const ssize_t done = ::write(fd, bytes.data(), bytes.size());
  const int saved_errno = errno;
  if (done < 0 && saved_errno == EPIPE && !was_pending) {
    const timespec no_wait{};
    while (sigtimedwait(&pipe_signal, nullptr, &no_wait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  errno = saved_errno;
  return done;
}

// A file or a device. A regular file remembers its size when the report began, so that
// giving the report up can cut it back.
class FileJob : public PrintJob {
 public:
  FileJob(int fd, std::string path, std::optional<off_t> began)
      : fd_(fd), path_(std::move(path)), began_(began) {}
  ~FileJob() override {
    if (fd_ >= 0) ::close(fd_);
  }

  std::size_t write(std::string_view bytes) override {
    if (fd_ < 0) {
      fail("the printer file " + path_ + " is closed");
      return 0;
    }
    const std::size_t done = write_all(fd_, bytes);
    if (done < bytes.size()) fail("cannot write to " + path_ + ": " + system_error(errno));
    return done;
  }

  bool can_take_back() const override { return began_.has_value(); }

  void give_up() override {
    if (fd_ < 0) return;
    if (began_) {
      while (::ftruncate(fd_, *began_) != 0 && errno == EINTR) {
      }
    }
    ::close(fd_);
    fd_ = -1;
  }

  bool finish() override {
    if (fd_ < 0) return error_.empty();
    const int result = ::close(fd_);
    fd_ = -1;
    if (result != 0) return fail("cannot write to " + path_ + ": " + system_error(errno));
    return true;
  }

  std::string error() const override { return error_; }

 private:
  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  int fd_;
  std::string path_;
  std::optional<off_t> began_;
  std::string error_;
};

// The first line the command wrote to its error output, for the error text.
std::string first_line(int fd) {
  char buffer[256];
  const ssize_t n = pread(fd, buffer, sizeof buffer, 0);
  if (n <= 0) return {};
  std::string text(buffer, static_cast<std::size_t>(n));
  return text.substr(0, text.find('\n'));
}

long long steady_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The input of the command is written without blocking, so that a command that reads slowly
// keeps the program waiting only as long as it allows.
class CommandJob : public PrintJob {
 public:
  CommandJob(pid_t pid, int input, int errors, std::string name)
      : pid_(pid), input_(input), errors_(errors), name_(std::move(name)) {}
  ~CommandJob() override { finish(); }

  std::size_t write(std::string_view bytes) override { return write_within(bytes, -1).taken; }

  // As long as it takes when `milliseconds` is negative.
  Sent write_within(std::string_view bytes, int milliseconds) override {
    if (input_ < 0) {
      if (error_.empty()) fail("the print command " + name_ + " has ended");
      return {0, true};
    }
    const long long until = steady_ms() + milliseconds;
    std::size_t done = 0;
    while (done < bytes.size()) {
      pollfd room{input_, POLLOUT, 0};
      const int wait = milliseconds < 0 ? -1 : static_cast<int>(std::max(0LL, until - steady_ms()));
      const int ready = ::poll(&room, 1, wait);
      if (ready == 0) break;
      const ssize_t n = ready < 0 ? -1 : write_to_pipe(input_, bytes.substr(done));
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        continue;
      }
      if (errno == EINTR || errno == EAGAIN) continue;
      if (errno != EPIPE) {
        fail("cannot write to the print command " + name_ + ": " + system_error(errno));
        return {done, true};
      }
      // The command has closed its input, nearly always by ending: say how it ended.
      close_input();
      if (!reap(kEndingWaitMs)) fail(stopped_taking());
      if (error_.empty()) fail(stopped_taking());
      return {done, true};
    }
    return {done, false};
  }

  bool all_taken(int milliseconds) override {
    if (input_ < 0 || unread() == 0) return true;
    pollfd reader_gone{input_, 0, 0};
    if (::poll(&reader_gone, 1, milliseconds) > 0 && (reader_gone.revents & POLLERR)) return true;
    return unread() == 0;
  }

  // Its input is closed once it went away; nothing reaches it after that.
  bool has_ended() const override { return input_ < 0; }

  // Waits until the command has read the whole report, closes its input and waits for it
  // to end. A command that ends before reading all (`head -c 1`) has not printed it.
  bool finish() override {
    const bool read_all = input_ < 0 || read_to_the_end();
    close_input();
    reap(-1);
    if (!read_all && error_.empty()) fail(stopped_taking());
    return error_.empty();
  }

  std::string error() const override { return error_; }

 private:
  static constexpr int kEndingWaitMs = 500;
  static constexpr int kDrainPollMs = 10;

  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  std::string stopped_taking() const {
    return "the print command " + name_ + " stopped taking the report";
  }

  int unread() const {
    int count = 0;
    return ::ioctl(input_, FIONREAD, &count) == 0 ? count : 0;
  }

  // True once the pipe to the command is empty; false when the command went away with
  // bytes of the report still unread in it.
  bool read_to_the_end() const {
    for (;;) {
      if (unread() == 0) return true;
      pollfd reader_gone{input_, 0, 0};
      if (::poll(&reader_gone, 1, kDrainPollMs) > 0 && (reader_gone.revents & POLLERR))
        return false;
    }
  }

  void close_input() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }

  // Waits up to `wait_ms` (forever when negative) for the command to end and takes its
  // outcome into error(); false when it is still running.
  bool reap(int wait_ms) {
    if (pid_ < 0) return true;
    int status = 0;
    for (int waited = 0;; ++waited) {
      const pid_t done = waitpid(pid_, &status, wait_ms < 0 ? 0 : WNOHANG);
      if (done == pid_) break;
      if (done < 0 && errno != EINTR) {
        pid_ = -1;
        return true;
      }
      if (done == 0) {
        if (waited >= wait_ms) return false;
        usleep(1000);
      }
    }
    pid_ = -1;
    const std::string said = first_line(errors_);
    ::close(errors_);
    errors_ = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    std::string message = "the print command " + name_ + " failed";
    if (WIFEXITED(status)) message += " (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    if (WIFSIGNALED(status)) message += " (signal " + std::to_string(WTERMSIG(status)) + ")";
    if (!said.empty()) message += ": " + said;
    if (error_.empty()) fail(message);
    return true;
  }

  pid_t pid_;
  int input_;
  int errors_;
  std::string name_;
  std::string error_;
};

// The default printer file is a plain file of the working directory: never followed through
// a symbolic link, never a FIFO or a device. A path the user set may be any of those; a FIFO
// that nothing reads is an error at once, not a wait in open(). `how`: O_APPEND to add to
// the file, O_TRUNC to replace what it held.
std::unique_ptr<PrintJob> open_file(const std::string& path, int how, bool is_default,
                                    std::string& error) {
  const std::string not_followed =
      path + " is a symbolic link, which is not followed; set KITHLY_PRINTER to print through it";
  const std::string not_plain =
      path + " is not a plain file; set KITHLY_PRINTER to print to a device or FIFO";
  int flags = O_WRONLY | how | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (is_default) flags |= O_NOFOLLOW;
  const int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) {
    const int cause = errno;
    if (is_default && cause == ELOOP)
      error = not_followed;
    else if (is_default && cause == ENXIO)
      error = not_plain;
    else
      error = "cannot open " + path + " for printing: " +
              (cause == ENXIO ? "nothing is reading from it" : system_error(cause));
    return nullptr;
  }
  struct stat st {};
  const int now = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || now < 0 || ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0) {
    error = "cannot open " + path + " for printing: " + system_error(errno);
    ::close(fd);
    return nullptr;
  }
  if (is_default && !S_ISREG(st.st_mode)) {
    error = not_plain;
    ::close(fd);
    return nullptr;
  }
  std::optional<off_t> began;
  if (S_ISREG(st.st_mode)) began = st.st_size;
  return std::make_unique<FileJob>(fd, path, began);
}

// Starts the command with a pipe to its input, its output thrown away and its error output
// kept in an unnamed file. An exec that fails is reported back through a pipe that
// closes by itself when the exec succeeds.
std::unique_ptr<PrintJob> start_command(const std::vector<std::string>& command,
                                        std::string& error) {
  const std::string& name = command.front();
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int input[2];
  int report[2];
  if (pipe2(input, O_CLOEXEC) != 0) {
    error = "cannot start the print command " + name + ": " + system_error(errno);
    return nullptr;
  }
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = "cannot start the print command " + name + ": " + system_error(errno);
    ::close(input[0]);
    ::close(input[1]);
    return nullptr;
  }
  std::FILE* errors_file = std::tmpfile();
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = errors_file != nullptr && null_fd >= 0 ? fork() : -1;
  if (pid == 0) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    dup2(input[0], STDIN_FILENO);
    dup2(null_fd, STDOUT_FILENO);
    dup2(fileno(errors_file), STDERR_FILENO);
    if (fileno(errors_file) != STDERR_FILENO) ::close(fileno(errors_file));
    execvp(argv[0], argv.data());
    const int exec_errno = errno;
    [[maybe_unused]] const ssize_t n = ::write(report[1], &exec_errno, sizeof exec_errno);
    _exit(127);
  }
  const int start_errno = errno;
  ::close(input[0]);
  ::close(report[1]);
  if (null_fd >= 0) ::close(null_fd);
  int errors_fd = -1;
  if (errors_file != nullptr) {
    errors_fd = fcntl(fileno(errors_file), F_DUPFD_CLOEXEC, 0);
    std::fclose(errors_file);
  }
  if (pid < 0 || errors_fd < 0) {
    error = "cannot start the print command " + name + ": " + system_error(start_errno);
    ::close(input[1]);
    ::close(report[0]);
    if (errors_fd >= 0) ::close(errors_fd);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return nullptr;
  }
  int exec_errno = 0;
  ssize_t got = 0;
  while ((got = ::read(report[0], &exec_errno, sizeof exec_errno)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (got == sizeof exec_errno) {
    error = "cannot run the print command " + name + ": " + system_error(exec_errno);
    ::close(input[1]);
    ::close(errors_fd);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return nullptr;
  }
  // A small pipe holds little of the report: F4 can still leave unsent what is not in it.
  ::fcntl(input[1], F_SETPIPE_SZ, kPipeBytes);
  ::fcntl(input[1], F_SETFL, ::fcntl(input[1], F_GETFL) | O_NONBLOCK);
  return std::make_unique<CommandJob>(pid, input[1], errors_fd, name);
}

// A PDF replaces a plain file whole, or makes a new one; a device or FIFO the user named
// is written as it is. The default file is never looked at through a link.
bool is_plain_or_new(const std::string& path, bool is_default) {
  struct stat st {};
  const int found = is_default ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
  return found != 0 || S_ISREG(st.st_mode);
}

std::unique_ptr<PrintJob> open_pdf_file(const std::string& path, bool is_default,
                                        std::string& error) {
  if (is_plain_or_new(path, is_default)) return open_replacing_file(path, error);
  return open_file(path, O_TRUNC, is_default, error);
}

// A PDF file is written only once the report is finished; whether it can be is asked
// now, without touching the file. A plain file is replaced through a new file in its
// folder, so the folder must take one too.
bool can_write(const std::string& path, bool is_default, std::string& error) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const bool exists = ::access(path.c_str(), F_OK) == 0;
  const bool in_folder = is_plain_or_new(path, is_default);
  if ((!exists || ::access(path.c_str(), W_OK) == 0) &&
      (!in_folder || ::access(folder.c_str(), W_OK | X_OK) == 0))
    return true;
  error = "cannot open " + path + " for printing: " + system_error(errno);
  return false;
}

// A PDF command is started only once the report is finished; whether it can be found is
// asked now, as the program search of execvp would find it.
bool can_run(const std::string& name, std::string& error) {
  bool found = false;
  if (name.find('/') != std::string::npos) {
    found = ::access(name.c_str(), X_OK) == 0;
  } else {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/bin:/usr/bin";
    while (!found) {
      const std::size_t end = std::min(folders.find(':'), folders.size());
      const std::string folder(folders.substr(0, end));
      found = ::access(((folder.empty() ? "." : folder) + "/" + name).c_str(), X_OK) == 0;
      if (end == folders.size()) break;
      folders.remove_prefix(end + 1);
    }
    if (!found) errno = ENOENT;
  }
  if (!found) error = "cannot run the print command " + name + ": " + system_error(errno);
  return found;
}

bool ends_in_pdf(std::string_view path) {
  if (path.size() < 4) return false;
  std::string end(path.substr(path.size() - 4));
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".pdf";
}

}  // namespace

PrinterDestination printer_destination(std::string_view setting, std::string_view format,
                                       const std::string& data_folder, std::string& error) {
  PrinterDestination destination;
  if (format != "" && format != "text" && format != "pdf") {
    error = "KITHLY_PRINT_FORMAT is " + std::string(format) + "; it can be text or pdf";
    return destination;
  }
  if (setting.empty()) {
    destination.file = data_folder + "/" + kDefaultFile;
  } else if (setting.front() == '|') {
    std::string_view rest = setting.substr(1);
    while (!rest.empty()) {
      const std::size_t start = rest.find_first_not_of(" \t");
      if (start == std::string_view::npos) break;
      rest.remove_prefix(start);
      const std::size_t end = std::min(rest.find_first_of(" \t"), rest.size());
      destination.command.emplace_back(rest.substr(0, end));
      rest.remove_prefix(end);
    }
    if (destination.command.empty()) error = "KITHLY_PRINTER names no print command after |";
  } else {
    destination.file = setting;
  }
  destination.pdf = format == "pdf" || (format.empty() && ends_in_pdf(destination.file));
  return destination;
}

std::string SystemPrinter::destination() const {
  std::string error;
  const PrinterDestination destination =
      printer_destination(setting_, format_, data_folder_, error);
  if (!destination.command.empty()) {
    std::string text = "|";
    for (const std::string& word : destination.command) {
      if (text.size() > 1) text += ' ';
      text += word;
    }
    return text;
  }
  const char* home = std::getenv("HOME");
  const std::string_view file = destination.file;
  if (home != nullptr && *home == '/' && file.starts_with(home) &&
      file.substr(std::strlen(home)).starts_with('/')) {
    std::string text = "~";
    text += file.substr(std::strlen(home));
    return text;
  }
  return destination.file;
}

std::unique_ptr<PrintJob> SystemPrinter::acquire(std::string& error) {
  const PrinterDestination destination =
      printer_destination(setting_, format_, data_folder_, error);
  if (destination.command.empty() && destination.file.empty()) return nullptr;
  const bool is_default = setting_.empty();
  if (!destination.pdf) {
    if (!destination.command.empty()) return start_command(destination.command, error);
    std::unique_ptr<PrintJob> file = open_file(destination.file, O_APPEND, is_default, error);
    if (!file) return nullptr;
    return WriteBehindJob::wrap(std::move(file));
  }
  const bool to_command = !destination.command.empty();
  if (to_command ? !can_run(destination.command.front(), error)
                 : !can_write(destination.file, is_default, error))
    return nullptr;
  // What went to a command, a device or a FIFO stays sent; a file is left as it was.
  const bool takes_back = !to_command && is_plain_or_new(destination.file, is_default);
  return std::make_unique<PdfPrintJob>(
      [destination, is_default](std::string& delivery_error) {
        if (!destination.command.empty()) return start_command(destination.command, delivery_error);
        return open_pdf_file(destination.file, is_default, delivery_error);
      },
      paper_, takes_back);
}

}  // namespace kithly::platform
