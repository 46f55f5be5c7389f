// Scratch directories for tests, and the program `brindlefen` run as a process.
// A scratch directory is named for the running test and the process, so tests
// that run at once never share one, and it is removed when the process ends.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace ProgramRun
{
	// Removes what it holds at the end of the process.
	struct FScratchRegistry
	{
		std::vector<std::filesystem::path> Paths;

		~FScratchRegistry()
		{
			for (const std::filesystem::path& Path : Paths)
			{
				std::error_code Ignored;
				std::filesystem::remove_all(Path, Ignored);
			}
		}
	};

	// An empty directory of the running test's own; Tag tells apart several of one test.
	inline std::filesystem::path ScratchDirectory(const std::string& Tag)
	{
		static FScratchRegistry Registry;
		const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
		const std::filesystem::path Path = std::filesystem::path(::testing::TempDir()) /
			("brindlefen_" + Tag + "_" + Info->test_suite_name() + "_" + Info->name() + "_" + std::to_string(getpid()));
		std::filesystem::remove_all(Path);
		std::filesystem::create_directories(Path);
		Registry.Paths.push_back(Path);
		return Path;
	}

	inline std::string ReadAll(const std::filesystem::path& Path)
	{
		std::ifstream Stream(Path, std::ios::binary);
		std::stringstream Text;
		Text << Stream.rdbuf();
		return Text.str();
	}

	struct FRun
	{
		// -1 when the program did not exit (a crash).
		int ExitCode = -1;
		std::string Out;
		std::string Err;
	};

	// Runs the program with Arguments, each passed as it stands, under the
	// shell's Prefix (an environment change such as "env -u DISPLAY") when given.
	inline FRun RunProgram(const std::vector<std::string>& Arguments, const std::string& Prefix = "")
	{
		std::string Command = Prefix;
		const auto AppendQuoted = [&Command](const char* Before, const std::string& Text) {
			Command.append(Before).push_back('\'');
			for (const char Char : Text)
			{
				Char == '\'' ? Command.append("'\\''") : Command.append(1, Char);
			}
			Command.push_back('\'');
		};
		const std::filesystem::path Directory = ScratchDirectory("run");
		AppendQuoted(" ", BRINDLEFEN_PROGRAM);
		for (const std::string& Argument : Arguments)
		{
			AppendQuoted(" ", Argument);
		}
		AppendQuoted(" > ", (Directory / "out").string());
		AppendQuoted(" 2> ", (Directory / "err").string());
		const int Status = std::system(Command.c_str());
		FRun Run;
		Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
		Run.Out = ReadAll(Directory / "out");
		Run.Err = ReadAll(Directory / "err");
		return Run;
	}
}
