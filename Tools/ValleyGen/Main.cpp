/*
 * Runs the generator from the command line and reports the outcome as an exit code: 0 for success,
 * 1 for an exception, 2 for bad arguments.
 */
#include "ValleyBuild.h"
#include "ValleyOptions.h"

#include <exception>
#include <iostream>

int main(int Argc, char** Argv)
{
    FValleyOptions Options;
    // Set before parsing, so a value written by the parser wins.
    Options.ContentDir = VALLEYGEN_CONTENT_DIR;
    if (const auto Error = ParseValleyOptions(Argc, Argv, Options))
    {
        std::cerr << "ValleyGen: " << *Error << "\n" << ValleyUsage();
        return 2;
    }
    try
    {
        GenerateValley(Options);
    }
    catch (const std::exception& Error)
    {
        std::cerr << "ValleyGen: " << Error.what() << "\n";
        return 1;
    }
    return 0;
}
