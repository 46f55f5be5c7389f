// The demo valley made again by the generator with one of its faults.
#pragma once

#include "ValleyGenRun.h"
#include "ValleyReachFixture.h"

#include <memory>
#include <string>
#include <vector>

class FaultyValleyTest : public ValleyReachTest
{
protected:
	/** Generates the valley with Fault into a fresh project and loads it with CommandLine. */
	void LoadFaultyValley(const std::string& Fault, const TCHAR* CommandLine)
	{
		Run = std::make_unique<FValleyGenRun>(Fault, std::vector<std::string>{"--fault", Fault});
		ASSERT_EQ(Run->ExitCode, 0);
		LoadValley(FString((Run->Dir.string() + "/").c_str()), CommandLine);
	}

	/** Keeps the generated project until the test ends. */
	std::unique_ptr<FValleyGenRun> Run;
};
