// The manual page and the usage do not drift apart: every command of the usage has an entry of
// its own in the page's COMMANDS (and no entry names a command that is gone), and every option of
// the usage is named in the page.
#include "CliRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// The page's source as its reader sees the words: font changes dropped, escaped hyphens plain.
std::string ManualPageWords()
{
    std::ifstream file(TRELOK_CLI_MANUAL_PAGE);
    std::stringstream source;
    source << file.rdbuf();
    const std::string plain = std::regex_replace(source.str(), std::regex(R"(\\f[BIRP])"), "");
    return std::regex_replace(plain, std::regex(R"(\\-)"), "-");
}

// The texts of the first group of every match of `pattern` in `text`.
std::set<std::string> Matches(const std::string& text, const char* pattern)
{
    std::set<std::string> found;
    const std::regex expression(pattern);
    for (auto match = std::sregex_iterator(text.begin(), text.end(), expression);
         match != std::sregex_iterator(); ++match)
        found.insert((*match)[1].str());
    return found;
}

TEST(CliManualPage, NamesEveryCommandAndOptionOfTheUsage)
{
    const CliRun help = RunCli({"--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    const std::string page = ManualPageWords();
    const std::size_t commandsBegin = page.find("\n.SH COMMANDS");
    ASSERT_NE(commandsBegin, std::string::npos) << "no COMMANDS section in " << TRELOK_CLI_MANUAL_PAGE;
    const std::string commandsSection =
        page.substr(commandsBegin, page.find("\n.SH ", commandsBegin + 1) - commandsBegin);

    const std::set<std::string> commands = Matches(help.out, R"(usage: trelok-cli ([a-z]+))");
    ASSERT_FALSE(commands.empty()) << help.out;
    EXPECT_EQ(Matches(commandsSection, R"(\n\.TP\n\.BR? ([a-z]+))"), commands);

    const std::set<std::string> options = Matches(help.out, R"((--[a-z][a-z-]*))");
    ASSERT_FALSE(options.empty()) << help.out;
    for (const std::string& option : options)
        EXPECT_TRUE(std::regex_search(page, std::regex(option + "([^a-z-]|$)")))
            << option << " is not in the page";
}

}  // namespace
