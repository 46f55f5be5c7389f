/*
 * Starts the generator through the shell in a temporary directory of its own and keeps the exit
 * code, so tests can inspect what was written until the object is destroyed.
 */
#include "ValleyGenRun.h"

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Inside single quotes the shell expands nothing; a quote in the text closes, escapes and reopens
// them, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& Text)
{
    std::string Out = "'";
    for (char C : Text)
    {
        if (C == '\'')
        {
            Out.append("'\\''");
        }
        else
        {
            Out.push_back(C);
        }
    }
    Out.push_back('\'');
    return Out;
}
}

FValleyGenRun::FValleyGenRun(const std::string& Tag, const std::vector<std::string>& Arguments)
{
    std::string Name = "valleygen-";
    // The process id separates parallel test processes; within one process, runs alive together
    // need different tags.
    Name.append(Tag).append("-").append(std::to_string(getpid()));
    Dir = fs::temp_directory_path() / Name;
    fs::remove_all(Dir);
    std::string Command = Quoted(VALLEYGEN_EXE);
    Command.append(" ").append(Quoted(Dir.string()));
    for (const std::string& Argument : Arguments)
    {
        Command.append(" ").append(Quoted(Argument));
    }
    Command.append(" 2>/dev/null");
    const int Status = std::system(Command.c_str());
    // Stays -1 when the generator did not exit normally, for instance after a signal.
    ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

FValleyGenRun::~FValleyGenRun()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code Ignored;
    fs::remove_all(Dir, Ignored);
}

fs::path BuiltProjectDir()
{
    return BRINDLEFEN_DEFAULT_PROJECT_DIR;
}
