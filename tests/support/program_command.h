// Starting this build's own programs from a test. The tests of a build for
// another processor run under an emulator (CMake's CROSSCOMPILING_EMULATOR,
// which tests/support/CMakeLists.txt passes as VALDRUNE_TEST_EMULATOR, its
// words separated by spaces), and the kernel cannot start one of the build's
// programs by itself there: each is started through the emulator too.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// The emulator's words; none when the tests run on the processor built for.
inline std::vector<std::string> EmulatorWords()
{
    std::vector<std::string> words;
#ifdef VALDRUNE_TEST_EMULATOR
    std::istringstream in(VALDRUNE_TEST_EMULATOR);
    for (std::string word; in >> word;) words.push_back(word);
#endif
    return words;
}

// The shell command that starts `program`, behind the emulator if there is
// one; each word quoted, so no word may hold a double quote.
inline std::string ProgramCommand(const std::string& program)
{
    std::string command;
    for (const std::string& word : EmulatorWords()) command += "\"" + word + "\" ";
    return command + "\"" + program + "\"";
}

// Death tests in the "threadsafe" style, whose child is this program started
// again, from main, and so holds nothing the parent did before the test:
// behind the emulator if there is one. Call it before the death tests.
inline void UseThreadsafeDeathTests()
{
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    std::vector<std::string> words = EmulatorWords();
    if (words.empty())
        return;
    // GoogleTest's one way to start the child otherwise than with this
    // program's own arguments.
    for (const std::string& argument : ::testing::internal::GetArgvs()) words.push_back(argument);
    ::testing::internal::SetInjectableArgvs(words);
}

}  // namespace testsupport
