/*
 * Turns the command line into an FValleyOptions in one left-to-right pass, using a table to
 * translate fault names into enum values. Parsing stops at the first mistake and returns its
 * message; an empty optional means success. Options is filled along the way, so after a failure it
 * keeps whatever was read before the mistake.
 */
#include "ValleyOptions.h"

#include <map>

namespace
{
const std::map<std::string, EValleyFault>& FaultNames()
{
    // One shared map, so the iterator from find can be compared with end from a separate call.
    static const std::map<std::string, EValleyFault> Names = {
        {"probe-off-4.0", EValleyFault::ProbeOff4},
        {"probe-off-4.01", EValleyFault::ProbeOff401},
        {"anchor-moved", EValleyFault::AnchorMoved},
        {"extra-component", EValleyFault::ExtraComponent},
        {"second-stream", EValleyFault::SecondStream},
        {"second-stream-case", EValleyFault::SecondStreamCase},
        {"grid-missing", EValleyFault::GridMissing},
        {"grid-short", EValleyFault::GridShort},
        {"grid-long", EValleyFault::GridLong},
        {"weights-missing", EValleyFault::WeightsMissing},
        {"weights-short", EValleyFault::WeightsShort},
    };
    return Names;
}
}

const char* ValleyUsage()
{
    // The fault names are repeated by hand here, so a new table entry must be added to this text
    // too.
    return "usage: ValleyGen <project dir> [--content <dir>] [--fault <name>]... [--without-asset <path>]...\n"
           "                 [--preview <png>]\n"
           "faults: probe-off-4.0 probe-off-4.01 anchor-moved extra-component second-stream\n"
           "        second-stream-case grid-missing grid-short grid-long weights-missing weights-short\n";
}

std::optional<std::string> ParseValleyOptions(int Argc, const char* const* Argv, FValleyOptions& Options)
{
    for (int K = 1; K < Argc; ++K)
    {
        const std::string Arg = Argv[K];
        // A flag in last place matches no flag branch: with "ValleyGen proj --content", Argc is 3,
        // so at K = 2 this is false and the flag is reported as unexpected.
        const bool bHasValue = K + 1 < Argc;
        if (Arg == "--content" && bHasValue)
        {
            Options.ContentDir = Argv[++K];
        }
        else if (Arg == "--fault" && bHasValue)
        {
            const auto Found = FaultNames().find(Argv[++K]);
            if (Found == FaultNames().end())
            {
                // K has already moved on to the value, so this names the fault, not the flag.
                return std::string("unknown fault: ") + Argv[K];
            }
            Options.Faults.insert(Found->second);
        }
        else if (Arg == "--without-asset" && bHasValue)
        {
            Options.WithoutAssets.emplace_back(Argv[++K]);
        }
        else if (Arg == "--preview" && bHasValue)
        {
            Options.Preview = Argv[++K];
        }
        else if (!Arg.empty() && Arg[0] != '-' && Options.ProjectDir.empty())
        {
            // A second bare word finds ProjectDir filled and is refused below.
            Options.ProjectDir = Arg;
        }
        else
        {
            return "unexpected argument: " + Arg;
        }
    }
    if (Options.ProjectDir.empty())
    {
        return std::string("no project directory given");
    }
    return std::nullopt;
}
