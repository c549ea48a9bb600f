#include "platform/crash_report.h"

// The desktop's reporter (signals, libdwfl); the browser's is in
// crash_report_web.cpp.
#if !defined(__EMSCRIPTEN__)

#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <typeinfo>

#include "platform/build_id.h"

namespace ir::platform::crash {
namespace {

constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 64;
constexpr std::size_t kFixedBytes = 128;
constexpr std::size_t kAltStackBytes = 1024 * 1024;  // the symbol reader needs room
// Seconds the best-effort part of a report may take before the process is
// ended anyway.
constexpr unsigned kWatchdogSeconds = 5;

struct RingSlot {
  std::atomic<uint32_t> length{0};
  char text[kRingEventBytes];
};

// A short text that the main thread changes and the handler reads.
struct FixedText {
  std::atomic<uint32_t> length{0};
  char text[kFixedBytes];
  void Set(std::string_view value) {
    const std::size_t n = std::min(value.size(), sizeof text);
    length.store(0, std::memory_order_release);
    if (n > 0) std::memcpy(text, value.data(), n);
    length.store(static_cast<uint32_t>(n), std::memory_order_release);
  }
};

// Everything the handler reads, prepared before any crash.
struct ReporterState {
  bool installed = false;
  int folderFd = -1;
  std::string header;  // version, build id and command line, fixed at Install
  std::string folder;  // shortened, for the report's own path line
  pid_t mainThread = 0;
  std::atomic<uint64_t> seed{0};
  std::atomic<bool> hasSeed{false};
  FixedText screen, scene;
  std::mutex ringMutex;  // between recording threads; the handler takes no lock
  std::atomic<uint64_t> ringNext{0};
  std::array<RingSlot, kRingEvents> ring;
  std::atomic<pid_t> crashingThread{0};
  std::atomic<int> crashSignal{0};
  std::array<struct sigaction, kFatalSignals.size()> previous{};
  std::terminate_handler previousTerminate = nullptr;
  stack_t previousAltStack{};
  bool ownAltStack = false;
};

// The one process-wide reporter (see the header).
ReporterState& State() {
  static ReporterState state;  // NOLINT: a signal handler can reach nothing else
  return state;
}
alignas(16) char altStack[kAltStackBytes];  // NOLINT: the handler's stack, for a stack overflow
// Where a report is written when the crashing thread runs its handler on a
// small signal stack of another's making (the address sanitizer gives every
// thread one): the symbol reader needs more room than those have. Only the
// thread that claimed the report uses it.
alignas(16) char reportStack[kAltStackBytes];  // NOLINT: see above

pid_t ThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// Buffered write(2) output for signal context.
class SafeOut {
public:
  explicit SafeOut(int fd) : fd_(fd) {}
  ~SafeOut() { Flush(); }
  SafeOut(const SafeOut&) = delete;
  SafeOut& operator=(const SafeOut&) = delete;

  SafeOut& Str(const char* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      if (used_ == sizeof buf_) Flush();
      buf_[used_++] = s[i];
    }
    return *this;
  }
  SafeOut& Str(const char* s) { return Str(s, std::strlen(s)); }
  SafeOut& Str(std::string_view s) { return Str(s.data(), s.size()); }
  SafeOut& Num(uint64_t v, int minDigits = 1) {
    char digits[24];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0 || n < minDigits);
    while (n > 0) Str(&digits[--n], 1);
    return *this;
  }
  SafeOut& Hex(uint64_t v) {
    char digits[16];
    int n = 0;
    do {
      digits[n++] = "0123456789abcdef"[v & 15];
      v >>= 4;
    } while (v != 0);
    Str("0x");
    while (n > 0) Str(&digits[--n], 1);
    return *this;
  }
  void Flush() {
    std::size_t done = 0;
    while (done < used_) {
      ssize_t w = write(fd_, buf_ + done, used_ - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) break;
      done += static_cast<std::size_t>(w);
    }
    used_ = 0;
  }

private:
  int fd_;
  char buf_[2048];
  std::size_t used_ = 0;
};

struct CivilTime {
  int64_t year;
  unsigned month, day, hour, minute, second;
};

// Calendar date of a Unix time in UTC (gmtime is not signal-safe).
CivilTime ToCivil(int64_t seconds) {
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned day = doy - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
  return {year,
          month,
          day,
          static_cast<unsigned>(rest / 3600),
          static_cast<unsigned>(rest / 60 % 60),
          static_cast<unsigned>(rest % 60)};
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

// Opens a new report file named after the time and the process.
int OpenReportFile(const CivilTime& c) {
  char name[96];
  std::size_t n = 0;
  auto put = [&](const char* s) {
    while (*s && n + 1 < sizeof name) name[n++] = *s++;
  };
  auto num = [&](uint64_t v, int width) {
    char d[24];
    int k = 0;
    do {
      d[k++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0 || k < width);
    while (k > 0 && n + 1 < sizeof name) name[n++] = d[--k];
  };
  put(kReportPrefix);
  num(static_cast<uint64_t>(c.year), 4);
  num(c.month, 2);
  num(c.day, 2);
  put("-");
  num(c.hour, 2);
  num(c.minute, 2);
  num(c.second, 2);
  put("-");
  num(static_cast<uint64_t>(getpid()), 1);
  put(kReportSuffix);
  name[n] = '\0';
  return openat(State().folderFd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

void WriteFixed(SafeOut& out, const char* label, const FixedText& text) {
  const uint32_t n = text.length.load(std::memory_order_acquire);
  out.Str(label).Str(n ? std::string_view(text.text, n) : std::string_view("(none)")).Str("\n");
}

void WriteRing(SafeOut& out) {
  ReporterState& s = State();
  const uint64_t next = s.ringNext.load(std::memory_order_acquire);
  const uint64_t count = std::min<uint64_t>(next, kRingEvents);
  out.Str("\ntrace (the last ").Num(count).Str(" events, oldest first):\n");
  for (uint64_t i = next - count; i < next; ++i) {
    const RingSlot& slot = s.ring[i % kRingEvents];
    const uint32_t n = slot.length.load(std::memory_order_acquire);
    out.Str("  ").Str(slot.text, std::min<std::size_t>(n, kRingEventBytes)).Str("\n");
  }
}

// Opens the symbol reader on the running process; nullptr when it cannot.
Dwfl* OpenSymbols() {
  static char* debuginfoPath = nullptr;  // NOLINT: libdwfl keeps a pointer to it
  static const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr,
                                           &debuginfoPath};
  Dwfl* dwfl = dwfl_begin(&callbacks);
  if (!dwfl) return nullptr;
  if (dwfl_linux_proc_report(dwfl, getpid()) != 0 || dwfl_report_end(dwfl, nullptr, nullptr) != 0) {
    dwfl_end(dwfl);
    return nullptr;
  }
  return dwfl;
}

// A return address points after the call; the call itself is one byte back.
Dwarf_Addr CallAddress(void* const* frames, int i) {
  auto address = reinterpret_cast<Dwarf_Addr>(frames[i]);
  return i > 0 ? address - 1 : address;
}

void WriteFrameName(SafeOut& out, Dwfl* dwfl, Dwarf_Addr address) {
  Dwfl_Module* module = dwfl_addrmodule(dwfl, address);
  if (!module) {
    out.Hex(address);
    return;
  }
  Dwarf_Addr start = 0;
  const char* moduleName = dwfl_module_info(module, nullptr, &start, nullptr, nullptr, nullptr, nullptr, nullptr);
  const char* slash = moduleName ? std::strrchr(moduleName, '/') : nullptr;
  out.Str(slash ? slash + 1 : (moduleName ? moduleName : "?")).Str("+").Hex(address - start);
  if (const char* symbol = dwfl_module_addrname(module, address)) {
    int status = -1;
    char* demangled = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
    out.Str(" ").Str(status == 0 && demangled ? demangled : symbol);
    std::free(demangled);
  }
}

// Names of the frames from the symbol tables, then files and lines from the
// debug information (a separate pass: the line tables are the part most
// likely to fail). Not signal-safe: it runs last, under the watchdog, after
// everything else is on disk.
void WriteSymbols(SafeOut& out, void* const* frames, int count) {
  out.Str("\nstack with names:\n");
  out.Flush();
  Dwfl* dwfl = OpenSymbols();
  if (!dwfl) return;
  for (int i = 0; i < count; ++i) {
    out.Str("  #").Num(static_cast<uint64_t>(i)).Str(" ");
    WriteFrameName(out, dwfl, CallAddress(frames, i));
    out.Str("\n");
  }
  out.Str("\nsource lines:\n");
  out.Flush();
  for (int i = 0; i < count; ++i) {
    const Dwarf_Addr address = CallAddress(frames, i);
    Dwfl_Module* module = dwfl_addrmodule(dwfl, address);
    Dwfl_Line* line = module ? dwfl_module_getsrc(module, address) : nullptr;
    int lineNumber = 0;
    const char* file = line ? dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr) : nullptr;
    if (!file) continue;
    const char* base = std::strrchr(file, '/');
    out.Str("  #").Num(static_cast<uint64_t>(i)).Str(" ").Str(base ? base + 1 : file).Str(":");
    out.Num(static_cast<uint64_t>(lineNumber)).Str("\n");
    out.Flush();
  }
  dwfl_end(dwfl);
}

// What the claimed report is about, taken on the crashing thread's own stack
// (the return addresses must be that stack's) before the report moves to
// reportStack.
struct PendingReport {
  int sig = 0;
  const siginfo_t* info = nullptr;
  const char* reason = "";
  void* frames[kMaxFrames] = {};
  int count = 0;
  ucontext_t handler{};
  ucontext_t report{};
};
PendingReport& Pending() {
  static PendingReport pending;  // NOLINT: written by the one thread that claimed the report
  return pending;
}

void WriteReport(int sig, const siginfo_t* info, const char* reason, void* const* frames, int count) {
  ReporterState& s = State();
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const CivilTime c = ToCivil(now.tv_sec);
  const int fd = OpenReportFile(c);
  if (fd < 0) return;
  SafeOut out(fd);
  out.Str(s.header);
  out.Str("time: ").Num(static_cast<uint64_t>(c.year), 4).Str("-").Num(c.month, 2).Str("-").Num(c.day, 2);
  out.Str("T").Num(c.hour, 2).Str(":").Num(c.minute, 2).Str(":").Num(c.second, 2).Str("Z\n");
  out.Str("reason: ").Str(reason).Str("\n");
  out.Str("signal: ").Str(SignalName(sig)).Str(" (").Num(static_cast<uint64_t>(sig)).Str(")");
  if (info && sig != SIGABRT) out.Str(" at address ").Hex(reinterpret_cast<uintptr_t>(info->si_addr));
  out.Str("\n");
  const pid_t tid = ThreadId();
  out.Str("thread: ").Str(tid == s.mainThread ? "main" : "worker").Str(" (").Num(static_cast<uint64_t>(tid));
  out.Str(")\n");
  out.Str("seed: ");
  if (s.hasSeed.load()) {
    out.Num(s.seed.load());
  } else {
    out.Str("(not chosen yet)");
  }
  out.Str("\n");
  WriteFixed(out, "screen: ", s.screen);
  WriteFixed(out, "scene: ", s.scene);

  out.Str("\nstack (return addresses, the handler first):\n");
  for (int i = 0; i < count; ++i) {
    out.Str("  #").Num(static_cast<uint64_t>(i)).Str(" ").Hex(reinterpret_cast<uintptr_t>(frames[i])).Str("\n");
  }
  WriteRing(out);
  out.Flush();
  WriteSymbols(out, frames, count);
  out.Str("\nend of report\n");
  out.Flush();
  fsync(fd);
  close(fd);
}

// Ends the process with `sig` and its default action.
[[noreturn]] void DieWith(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);
}

extern "C" void OnWatchdog(int) { DieWith(State().crashSignal.load()); }

// Claims the report for this thread. False when another thread reports
// already (this one then waits for the end); a crash inside the report ends
// the process with the first signal.
bool ClaimReport(int sig) {
  ReporterState& s = State();
  pid_t expected = 0;
  const pid_t self = ThreadId();
  if (s.crashingThread.compare_exchange_strong(expected, self)) {
    s.crashSignal.store(sig);
    struct sigaction watchdog {};
    watchdog.sa_handler = OnWatchdog;
    sigemptyset(&watchdog.sa_mask);
    sigaction(SIGALRM, &watchdog, nullptr);
    alarm(kWatchdogSeconds);
    return true;
  }
  if (expected == self) DieWith(s.crashSignal.load());
  return false;
}

void WritePendingReport() {
  const PendingReport& p = Pending();
  WriteReport(p.sig, p.info, p.reason, p.frames, p.count);
}

bool OnSmallForeignSignalStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) != 0) return false;
  return (current.ss_flags & SS_ONSTACK) != 0 && current.ss_sp != altStack && current.ss_size < kAltStackBytes;
}

// Writes the claimed report; on a small signal stack of another's making it
// moves to reportStack first (and writes in place if that cannot be done).
void WriteClaimedReport(int sig, const siginfo_t* info, const char* reason) {
  PendingReport& p = Pending();
  p.sig = sig;
  p.info = info;
  p.reason = reason;
  p.count = backtrace(p.frames, kMaxFrames);
  if (OnSmallForeignSignalStack() && getcontext(&p.report) == 0) {
    p.report.uc_stack.ss_sp = reportStack;
    p.report.uc_stack.ss_size = sizeof reportStack;
    p.report.uc_link = &p.handler;
    makecontext(&p.report, WritePendingReport, 0);
    if (swapcontext(&p.handler, &p.report) == 0) return;
  }
  WritePendingReport();
}

extern "C" void OnFatalSignal(int sig, siginfo_t* info, void*) {
  if (!ClaimReport(sig)) {
    for (;;) pause();
  }
  WriteClaimedReport(sig, info, sig == SIGABRT ? "the program aborted" : "fatal signal");
  DieWith(sig);
}

[[noreturn]] void OnTerminate() {
  std::string reason = "uncaught exception";
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      int status = -1;
      char* type = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
      reason += std::string(" (") + (status == 0 && type ? type : typeid(e).name()) + "): ";
      std::free(type);
      reason += std::string(e.what()).substr(0, 300);
    } catch (...) {
      reason += " of a type that is not std::exception";
    }
  } else {
    reason = "std::terminate called without an exception";
  }
  if (!ClaimReport(SIGABRT)) {
    for (;;) pause();
  }
  WriteClaimedReport(SIGABRT, nullptr, reason.c_str());
  DieWith(SIGABRT);
}

std::string CommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string line;
  for (char ch : raw) line += ch == '\0' ? ' ' : (static_cast<unsigned char>(ch) < 0x20 ? '?' : ch);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string Home() {
  const char* home = std::getenv("HOME");  // NOLINT(concurrency-mt-unsafe): read on the main thread
  return home && home[0] == '/' ? std::string(home) : std::string();
}

}  // namespace

std::string Install(const std::filesystem::path& folder, std::string_view version) {
  ReporterState& s = State();
  if (s.installed) return {};
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot create " + folder.string() + ": " + ec.message();
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "cannot open " + folder.string() + ": " + std::strerror(errno);

  const std::string home = Home();
  std::ostringstream header;
  header << "Iron Rampart crash report\n"
         << "version: " << version << "\n"
         << "build id: " << ExecutableBuildId() << "\n"
         << "command line: " << ShortenHome(CommandLine(), home) << "\n";
  s.header = header.str();
  s.folder = ShortenHome(folder.string(), home);
  s.folderFd = fd;
  s.mainThread = ThreadId();
  s.crashingThread.store(0);
  s.ringNext.store(0);
  s.hasSeed.store(false);
  s.screen.Set({});
  s.scene.Set({});

  // backtrace loads its unwinder on the first call: do that now, not in the handler.
  void* warm[4];
  backtrace(warm, 4);

  stack_t alt{};
  alt.ss_sp = altStack;
  alt.ss_size = sizeof altStack;
  s.ownAltStack = sigaltstack(&alt, &s.previousAltStack) == 0;

  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(kFatalSignals[i], &action, &s.previous[i]);
  }
  s.previousTerminate = std::set_terminate(OnTerminate);
  s.installed = true;
  return {};
}

void Uninstall() {
  ReporterState& s = State();
  if (!s.installed) return;
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) sigaction(kFatalSignals[i], &s.previous[i], nullptr);
  std::set_terminate(s.previousTerminate);
  if (s.ownAltStack) sigaltstack(&s.previousAltStack, nullptr);
  close(s.folderFd);
  s.folderFd = -1;
  s.installed = false;
}

bool Installed() { return State().installed; }

void SetSeed(uint64_t seed) {
  State().seed.store(seed);
  State().hasSeed.store(true);
}
void SetScreen(std::string_view screen) { State().screen.Set(screen); }
void SetScene(std::string_view scene) { State().scene.Set(scene); }

void RecordEvent(std::string_view line) {
  ReporterState& s = State();
  std::lock_guard lock(s.ringMutex);
  const uint64_t index = s.ringNext.load(std::memory_order_relaxed);
  RingSlot& slot = s.ring[index % kRingEvents];
  const std::size_t n = std::min(line.size(), kRingEventBytes);
  slot.length.store(0, std::memory_order_release);
  if (n > 0) std::memcpy(slot.text, line.data(), n);
  slot.length.store(static_cast<uint32_t>(n), std::memory_order_release);
  s.ringNext.store(index + 1, std::memory_order_release);
}

}  // namespace ir::platform::crash

#endif  // !defined(__EMSCRIPTEN__)
