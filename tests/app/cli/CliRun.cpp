#include "CliRun.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Runs trelok-cli with the given arguments, standard input from a temporary file holding
// `input`, standard output and error into temporary files.
namespace {

CliRun Run(const std::vector<std::string>& args, const std::string& input)
{
    char inPath[] = "/tmp/trelok-cli-in-XXXXXX";
    char outPath[] = "/tmp/trelok-cli-out-XXXXXX";
    char errPath[] = "/tmp/trelok-cli-err-XXXXXX";
    const int inFd = mkstemp(inPath);
    std::ofstream(inPath, std::ios::binary) << input;
    const int outFd = mkstemp(outPath);
    const int errFd = mkstemp(errPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inFd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    std::vector<std::string> words{TRELOK_CLI_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    CliRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, TRELOK_CLI_PATH, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(inFd);
    close(outFd);
    close(errFd);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    std::remove(inPath);
    std::remove(outPath);
    std::remove(errPath);
    return run;
}

}  // namespace

CliRun RunCliWithInput(std::initializer_list<std::string> args, const std::string& input)
{
    return Run(args, input);
}

CliRun RunCli(std::initializer_list<std::string> args) { return Run(args, {}); }

CliRun RunCli(const std::vector<std::string>& args) { return Run(args, {}); }

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Join(std::initializer_list<std::string> args)
{
    std::string text;
    for (const std::string& a : args) text += " " + a;
    return text;
}

std::vector<double> Fields(const std::string& row)
{
    std::vector<double> fields;
    std::istringstream in(row);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(std::stod(field));
    return fields;
}

std::string UsageFailureProblem(const CliRun& run)
{
    if (run.status != 2) return "status " + std::to_string(run.status);
    if (!run.out.empty()) return "standard output: " + run.out;
    if (run.err.rfind("trelok-cli: ", 0) != 0 || run.err.find("usage: trelok-cli") == std::string::npos)
        return "standard error: " + run.err;
    return {};
}
