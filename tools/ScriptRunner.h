#pragma once
// Timed commands for development runs, one per line: "at <seconds of real time since start> <command>".
// Blank lines and lines starting with '#' are skipped. Each command name is registered with a check
// of its arguments, so that a bad line is found (with its line number) before the run starts.
// A script is a small text file: a line longer than kMaxLine or a file larger than kMaxBytes is refused
// (a device such as /dev/zero never ends), and a message shows at most the start of a long word.
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace farshot {

class ScriptRunner {
 public:
  struct Command {
    int line = 0;
    double at = 0;
    std::string name;
    std::vector<std::string> args;  // the words after the name
  };
  // Checks the arguments at load time; returns an empty string when they are good, else what is wrong.
  using Check = std::function<std::string(const Command&)>;
  // Carries the command out; false (with a message) makes the run fail as a bad script.
  using Action = std::function<bool(const Command&, std::string& error)>;

  void Register(std::string name, Check check, Action action);

  static constexpr size_t kMaxLine = 1000;
  static constexpr size_t kMaxBytes = 1 << 20;

  bool Load(const std::string& file, std::string& error);
  bool Parse(std::istream& in, const std::string& fileName, std::string& error);

  // Runs, in order, every command due at time t (seconds since start).
  bool RunDue(double t, std::string& error);
  bool finished() const { return next_ >= commands_.size(); }
  size_t size() const { return commands_.size(); }

  // Checks for common argument shapes.
  static Check Words(size_t min, size_t max);
  static Check TwoNumbers();
  // The one conversion of a number argument, for the check and for the action alike: a finite float,
  // written whole.
  static bool Number(const std::string& word, float& out);

 private:
  struct Entry {
    std::string name;
    Check check;
    Action action;
  };
  const Entry* Find(const std::string& name) const;
  std::vector<Entry> entries_;
  std::vector<Command> commands_;
  size_t next_ = 0;
  std::string file_;
};

}  // namespace farshot
