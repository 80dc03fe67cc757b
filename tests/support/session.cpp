#include "support/session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/headless/script.h"
#include "quiz/panel_layout.h"
#include "ui/buttons.h"
#include "formats/encoding.h"
#include "ui/font.h"

namespace kvz::test {
namespace fs = std::filesystem;

DataDir::DataDir() {
  std::string pattern = (fs::temp_directory_path() / "kvizotek-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  for (const char* name : {"C14.FNT", "PITANJA.DAT", "OPANAK.IMG", "MERAC.IMG"})
    fs::copy_file(fs::path(KVZ_TEST_DATA_DIR) / name, fs::path(path_) / name);
}

DataDir::~DataDir() {
  std::error_code ec;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void DataDir::write(const std::string& name, const std::string& content) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out << content;
}

std::string DataDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void DataDir::remove(const std::string& name) const { fs::remove(file(name)); }

namespace {

headless::Script parse(const std::string& text) {
  headless::ParseResult r = headless::parseScript(text, "test-script");
  if (!r.error.empty()) throw std::runtime_error(r.error);
  return r.script;
}

}  // namespace

Session::Session(const std::string& setup, const std::function<void(DataDir&)>& prepare) {
  if (prepare) prepare(dir_);
  previousDir_ = fs::current_path().string();
  fs::current_path(dir_.path());
  platform_ = std::make_unique<headless::HeadlessPlatform>(parse(setup));
  platform_->setIdleHandler([this] { onIdle(); });
  clock_ = std::make_unique<JumpingClock>(*platform_);
  program_ = std::make_unique<Program>(*clock_);
  // Only the program's thread writes it, and it is read after the join.
  platform_->setTextSink([this](std::string_view text) { output_ += text; });
  thread_ = std::thread([this] {
    const int status = shell::runProgram(*program_);
    std::lock_guard lock(mutex_);
    ended_ = true;
    status_ = status;
    changed_.notify_all();
  });
  std::unique_lock lock(mutex_);
  waitForIdle(lock);
}

Session::~Session() {
  close();
  fs::current_path(previousDir_);
}

void Session::onIdle() {
  std::unique_lock lock(mutex_);
  idle_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return !pending_.empty() || closing_; });
  idle_ = false;
  if (!pending_.empty()) platform_->appendCommands(pending_);
  pending_.clear();
}

void Session::waitForIdle(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return idle_ || ended_; });
  if (ended_) join(lock);
}

void Session::join(std::unique_lock<std::mutex>& lock) {
  if (!thread_.joinable()) return;
  lock.unlock();
  thread_.join();
  lock.lock();
}

void Session::run(const std::string& commands) {
  const headless::Script script = parse(commands);
  std::unique_lock lock(mutex_);
  if (ended_) return;
  pending_ = script.commands;
  idle_ = false;
  changed_.notify_all();
  waitForIdle(lock);
}

int Session::close() {
  std::unique_lock lock(mutex_);
  closing_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return ended_; });
  join(lock);
  return status_;
}

bool Session::ended() {
  std::lock_guard lock(mutex_);
  return ended_;
}

int Session::status() {
  std::lock_guard lock(mutex_);
  return status_;
}

std::string Session::output() { return output_; }

std::string clickButton(Session& session, int id) {
  Kit probe;
  probe.layout = session.kit().layout;
  ui::lookupButton(probe, id);
  const int x = probe.buttonBox.x + probe.buttonBox.w / 2, y = probe.buttonBox.y + probe.buttonBox.h / 2;
  const Kit& kit = session.kit();
  const std::string commands =
      "move " + std::to_string(x - kit.pointerX) + " " + std::to_string(y - kit.pointerY) + "\nclick\nwait 300\n";
  session.run(commands);
  return commands;
}

std::string playToTheNameQuestion(Session& session) {
  constexpr int startButton = 1, firstAnswerButton = 11, nextButton = 15, finishButton = 17;
  std::string script = clickButton(session, startButton);
  for (int question = 1; question <= gameLength; ++question) {
    const std::string reading = "wait 1500\n";  // the question shown a while before the answer
    session.run(reading);
    script += reading;
    // The right answer's field (2 to 5) gives its button.
    script += clickButton(session, firstAnswerButton - 2 + session.program().quiz.correctSlot);
    script += clickButton(session, nextButton);
  }
  script += clickButton(session, finishButton);
  return script;
}

int summaryTotal(Session& session) {
  constexpr int mostPoints = 150;
  const Layout& l = session.kit().layout;
  for (int points = 0; points <= mostPoints; ++points)
    if (showsText(session.screen(), session.kit(), ui::threeCharacterForm(points),
                  l.panelLeft + quiz::panel::summary::pointsColumn, l.panelTop + quiz::panel::summary::totalRow,
                  colour::white, colour::blue))
      return points;
  return -1;
}

void limitFileSize(long bytes) {
  const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of ending the process
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(121);
}

std::string inChild(bool unprivileged, long fileSizeLimit, const std::function<std::string()>& body) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    const uid_t nobody = 65534;
    if (unprivileged && geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(1);
    if (fileSizeLimit > 0) limitFileSize(fileSizeLimit);
    const std::string message = body();
    const bool written = write(out[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
    _exit(written ? 0 : 1);
  }
  close(out[1]);
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? message : "the child failed";
}

BinaryRun runHeadless(const DataDir& dir, const std::string& script, long fileSizeLimit) {
  dir.write("test.script", script);
  return runBinary(dir, KVZ_HEADLESS_BINARY, {"test.script"}, fileSizeLimit);
}

BinaryRun runBinary(const DataDir& dir, const std::string& binary, const std::vector<std::string>& arguments,
                    long fileSizeLimit, bool unsetDisplay) {
  const std::string out = dir.file("test.out"), err = dir.file("test.err");
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(120);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(o, 1);
    dup2(e, 2);
    if (fileSizeLimit > 0) limitFileSize(fileSizeLimit);
    if (unsetDisplay)
      for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  BinaryRun r;
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  r.out = dir.read("test.out");
  r.err = dir.read("test.err");
  return r;
}

bool showsText(const Screen& screen, const Kit& kit, std::string_view text, int x, int y, int fg, int bg) {
  Screen copy = screen;
  ui::drawText(copy, kit, ui::textOpaque, text, x, y, fg, bg);
  return copy.pixels == screen.pixels;
}

std::string bytes(std::string_view utf8) {
  const encoding::Utf8Result r = encoding::fromUtf8(utf8);
  if (!r.ok) throw std::runtime_error("text not in the encoding");
  return r.bytes;
}

std::vector<std::string> region(const Screen& screen, int x1, int y1, int x2, int y2) {
  std::vector<std::string> rows;
  for (int y = y1; y <= y2; ++y) {
    std::string row;
    for (int x = x1; x <= x2; ++x) row += "0123456789abcdef"[screen.at(x, y)];
    rows.push_back(row);
  }
  return rows;
}

}  // namespace kvz::test
