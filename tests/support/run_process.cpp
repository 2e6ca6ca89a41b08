// Starting a child process for black-box tests: fork/exec on POSIX, CreateProcessW on
// Windows, with standard output and error sent to temporary files.
#include "run_process.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace pinmark::testing_support {
namespace {

namespace fs = std::filesystem;

// Gives an empty string when the file can't be opened, so a child that never started simply yields
// empty output.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The process id keeps test programs running at the same time apart, and the counter keeps calls
// within one program apart. In process 4120 the first run gets pinmark-cli-out-4120-1 and
// pinmark-cli-err-4120-2.
fs::path tempName(const char* what) {
  static int counter = 0;
#ifdef _WIN32
  const unsigned long pid = GetCurrentProcessId();
#else
  const long pid = ::getpid();
#endif
  return fs::temp_directory_path() / ("pinmark-cli-" + std::string(what) + "-" +
                                      std::to_string(pid) + "-" + std::to_string(++counter));
}

// Windows consoles and Wine write CRLF; tests compare "\n" lines.
std::string withoutCarriageReturns(const std::string& s) {
  std::string clean;
  for (size_t i = 0; i < s.size(); ++i) {
    // Only a CR directly before LF is dropped; a lone CR stays, and "a\r\r\n" becomes "a\r\n".
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    clean.push_back(s[i]);
  }
  return clean;
}

#ifdef _WIN32
std::wstring Wide(const std::string& s) {
  // MultiByteToWideChar fails on a length of 0, so empty text returns early.
  if (s.empty()) return {};
  // The first call only measures and the second fills the buffer. With an explicit length, no
  // terminator is counted.
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

// Quotes one argument so that CommandLineToArgvW gives it back unchanged.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  line.push_back(L'"');
  size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    // Backslashes are literal unless a quote follows the run, so they are counted until the next
    // character is known. Before a quote they are doubled and one more escapes it: a\"b becomes
    // a\\\"b.
    line.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    line.push_back(c);
  }
  line.append(slashes * 2, L'\\');
  line.push_back(L'"');
}

// The TRUE makes the handle inheritable, without which the child could not write to it. The caller
// closes it.
HANDLE InheritableFile(const fs::path& p) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  return CreateFileW(p.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

int run(const std::string& program, const std::vector<std::string>& args, const fs::path& outFile,
        const fs::path& errFile) {
  std::wstring exe = Wide(program);
  // Under Wine the build hands over a Unix path: reach it through the drive that maps "/".
  if (!exe.empty() && exe[0] == L'/') exe = L"Z:" + exe;
  // The program's own name goes first, since the child takes the first item of its command line as
  // argv[0].
  std::wstring line;
  AppendQuoted(line, exe);
  for (const auto& a : args) {
    line.push_back(L' ');
    AppendQuoted(line, Wide(a));
  }
  int status = -1;
  HANDLE out = InheritableFile(outFile), err = InheritableFile(errFile);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = out;
  si.hStdError = err;
  PROCESS_INFORMATION pi{};
  if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
      CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                     &pi)) {
    DWORD code = 0;
    // A child still running after 60 seconds is killed and status stays -1; the 99 is never
    // reported. The second wait lets it end before its files are read and removed.
    if (WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(pi.hProcess, &code)) {
      status = static_cast<int>(code);
    } else {
      TerminateProcess(pi.hProcess, 99);
      WaitForSingleObject(pi.hProcess, 5000);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  // These must be closed before runProcess removes the files: the handles don't share delete
  // access.
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
  return status;
}
#else
int run(const std::string& program, const std::vector<std::string>& args, const fs::path& outFile,
        const fs::path& errFile) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  // execv finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit skips the exit handlers and buffered output copied from the test program by fork. The
    // parent then sees status 127.
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int wstatus = 0;
  // A child ended by a signal has no exit status and falls through to -1.
  if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) {
    return WEXITSTATUS(wstatus);
  }
  return -1;
}
#endif

}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args) {
  const fs::path outFile = tempName("out"), errFile = tempName("err");
  ProcessResult r;
  r.status = run(program, args, outFile, errFile);
  r.out = withoutCarriageReturns(readAll(outFile));
  r.err = withoutCarriageReturns(readAll(errFile));
  // With an error code, remove doesn't throw, so a file that is missing or can't be deleted leaves
  // the result intact.
  std::error_code ec;
  fs::remove(outFile, ec);
  fs::remove(errFile, ec);
  return r;
}

}  // namespace pinmark::testing_support
