#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs the generator into a fresh temporary project directory, removed again
// when the run goes out of scope.
class FValleyGenRun
{
public:
    FValleyGenRun(const std::string& Tag, const std::vector<std::string>& Arguments);
    ~FValleyGenRun();
    FValleyGenRun(const FValleyGenRun&) = delete;
    FValleyGenRun& operator=(const FValleyGenRun&) = delete;

    std::filesystem::path Dir;
    int ExitCode = -1;
};

// The project directory the build generated (the program's default one).
std::filesystem::path BuiltProjectDir();
